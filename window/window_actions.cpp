#include "window/window_actions.h"

#include "engine/display.h"
#include "engine/messages.h"
#include "engine/number_text.h"
#include "files/definitions_file.h"
#include "files/log_file.h"
#include "files/memory_file.h"
#include "window/window_texts.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

namespace velmora {
namespace {

void enable_all(const std::array<QPushButton*, memory_buttons_count>& buttons, bool enabled) {
    for (QPushButton* button : buttons) button->setEnabled(enabled);
}

void apply_button_change(QPushButton* button, ButtonChange change) {
    if (change != ButtonChange::leave) button->setEnabled(change == ButtonChange::enable);
}

void set_always_on_top(MainWindow& window, bool on) {
    QWidget* root = window.root.get();
    if (root->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on) return;
    const bool visible = root->isVisible();
    root->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // Changing a window's flags hides it.
    if (visible) root->show();
}

void open_in_editor(MainWindow& window, const QString& file_name) {
    const EditorCommand command = editor_command(window.directory.filePath(file_name));
    window.launchers.run_and_wait(command.program, command.arguments);
}

// Inserts at the formula box's insertion cursor, whether or not the box has the focus,
// never over a selection (the selected text stays), and leaves the cursor after the new text.
void insert_in_formula(MainWindow& window, const QString& text) {
    QTextCursor cursor = window.text_input->textCursor();
    cursor.clearSelection();
    cursor.insertText(text, QTextCharFormat());
    window.text_input->setTextCursor(cursor);
}

void fill_picker(QComboBox* picker, const QStringList& entries) {
    if (entries.isEmpty()) {
        // With no entries the picker keeps showing what it showed.
        const QString shown =
            picker->currentIndex() >= 0 ? picker->currentText() : picker->placeholderText();
        picker->clear();
        picker->setPlaceholderText(shown);
        return;
    }
    picker->clear();
    picker->addItems(entries);
    picker->setCurrentIndex(0);
}

void show_slot(MainWindow& window, int slot, const std::optional<QString>& text) {
    window.recall_buttons[slot - 1]->setEnabled(text.has_value());
    window.memory_labels[slot - 1]->setText(text.value_or(window_texts::empty_slot));
}

}  // namespace

QString formula_box_text(const MainWindow& window) {
    QString text = window.text_input->document()->toRawText();
    // Enter ends a paragraph and Shift+Enter a line within it; both are line breaks.
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

void evaluate_formula(MainWindow& window) {
    const EvaluationOptions options{
        .display = {.use_two_decimals = window.two_decimals_radio->isChecked(),
                    .use_thousand_separator = window.thousand_separator_radio->isChecked()},
        .logging = window.log_checkbutton->isChecked(),
    };
    apply_outcome(
        window, evaluate_expression(formula_box_text(window), options, window.state, window.files));
}

void apply_outcome(MainWindow& window, const EvaluationOutcome& outcome) {
    if (outcome.marks) apply_error_marks(window.marks, *outcome.marks);
    show_result(window.result_label, outcome.result_line, outcome.colour);
    apply_button_change(window.copy_button, outcome.copy_button);
    for (QPushButton* button : window.memo_buttons)
        apply_button_change(button, outcome.memo_buttons);
    if (outcome.refresh_insert_button) update_insert_button_state(window);
}

void clear_result_on_change(MainWindow& window) {
    empty_result(window.result_label);
    window.copy_button->setEnabled(false);
    enable_all(window.memo_buttons, false);
}

void reuse_result(MainWindow& window) {
    const QString formula = formula_box_text(window).trimmed();
    if (formula.isEmpty()) {
        show_result(window.result_label, messages::empty_formula, Colour::red);
        return;
    }
    remove_error_marks(window.marks);
    window.text_input->setPlainText(u'(' + formula + u')');
    window.text_input->moveCursor(QTextCursor::End);
}

void insert_last_result(MainWindow& window) {
    if (!window.state.last_valid_result) return;
    if (Expected<QString> text = canonical_text(*window.state.last_valid_result))
        insert_in_formula(window, *text);
}

void update_insert_button_state(MainWindow& window) {
    window.insert_result_button->setEnabled(window.state.last_valid_result.has_value());
}

void clear_formula(MainWindow& window) {
    remove_error_marks(window.marks);
    window.text_input->clear();
    empty_result(window.result_label);
    window.copy_button->setEnabled(false);
}

void update_display(MainWindow& window) {
    if (!window.state.result_stored) return;
    const DisplaySettings settings{
        .use_two_decimals = window.two_decimals_radio->isChecked(),
        .use_thousand_separator = window.thousand_separator_radio->isChecked(),
    };
    if (Expected<QString> shown = format_result(*window.state.result_stored, settings))
        show_result(window.result_label, messages::result_prefix + *shown,
                    window.result_label.colour);
}

void copy_to_clipboard(MainWindow& window) {
    if (std::optional<QString> text = clipboard_text(window.result_label.text))
        QGuiApplication::clipboard()->setText(*text);
}

void toggle_topmost(MainWindow& window) {
    set_always_on_top(window, window.topmost_checkbutton->isChecked());
}

void update_function_list(MainWindow& window) {
    fill_picker(window.function_combobox, load_functions_from_file(window.directory));
}

void update_variable_list(MainWindow& window) {
    fill_picker(window.variable_combobox, load_variables_from_file(window.directory));
}

void refresh_comboboxes(MainWindow& window) {
    update_function_list(window);
    update_variable_list(window);
}

void on_function_select(MainWindow& window, int index) {
    empty_result(window.result_label);
    if (index >= 0) insert_in_formula(window, window.function_combobox->itemText(index));
}

void on_variable_select(MainWindow& window, int index) {
    empty_result(window.result_label);
    if (index >= 0) insert_in_formula(window, window.variable_combobox->itemText(index));
}

void edit_variables(MainWindow& window) {
    set_always_on_top(window, false);
    if (!write_definitions_template(window.directory)) return;
    open_in_editor(window, definitions_file_name);
    if (!load_variables_and_functions(window.directory)) return;
    refresh_comboboxes(window);
    if (window.topmost_checkbutton->isChecked()) set_always_on_top(window, true);
}

void view_log(MainWindow& window) {
    set_always_on_top(window, false);
    open_in_editor(window, log_file_name);
    toggle_topmost(window);
}

void clear_log_file(MainWindow& window) {
    (void)clear_log(window.directory);
}

void initialize_memory_slots(MainWindow& window) {
    const MemorySlots contents = initialize_memory_buttons(window.directory);
    for (int slot = 1; slot <= memory_buttons_count; ++slot)
        show_slot(window, slot, contents[static_cast<std::size_t>(slot - 1)]);
}

void save_result_to_memory(MainWindow& window, int slot) {
    if (!window.state.result_stored) return;
    Expected<QString> saved = save_to_memory(window.directory, slot, *window.state.result_stored);
    if (!saved) return;
    show_slot(window, slot, *saved);
    refresh_comboboxes(window);
}

void recall_memory_slot(MainWindow& window, int slot) {
    empty_result(window.result_label);
    if (std::optional<QString> text = recall_from_memory(window.directory, slot))
        insert_in_formula(window, *text);
}

void clear_memory_slots(MainWindow& window) {
    if (!clear_memory(window.directory)) return;
    for (int slot = 1; slot <= memory_buttons_count; ++slot) show_slot(window, slot, std::nullopt);
}

void open_link(MainWindow& window) {
    window.launchers.open_url(window_texts::information_page());
}

}  // namespace velmora
