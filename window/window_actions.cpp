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
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>
#include <QWindow>

namespace velmora {
namespace {

void enable_all(const std::array<QPushButton*, memory_buttons_count>& buttons, bool enabled) {
    for (QPushButton* button : buttons) button->setEnabled(enabled);
}

void apply_button_change(QPushButton* button, ButtonChange change) {
    if (change != ButtonChange::leave) button->setEnabled(change == ButtonChange::enable);
}

// Text the program puts in the formula box is not a change by the user: it clears nothing.
class InsertionByProgram {
  public:
    explicit InsertionByProgram(MainWindow& window)
        : window_(window), was_(std::exchange(window.inserting_text, true)) {}
    ~InsertionByProgram() { window_.inserting_text = was_; }
    InsertionByProgram(const InsertionByProgram&) = delete;
    InsertionByProgram& operator=(const InsertionByProgram&) = delete;

  private:
    MainWindow& window_;
    bool was_;
};

// The formula box takes the keyboard back after an action, its cursor where the action
// left it.
void give_formula_the_keyboard(MainWindow& window) {
    window.text_input->setFocus(Qt::OtherFocusReason);
}

void show_failure(MainWindow& window, const QString& sentence) {
    show_result(window.result_label, sentence, Colour::red);
}

void set_always_on_top(MainWindow& window, bool on) {
    QWidget* root = window.root.get();
    if (root->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on) return;
    QWindow* native = root->windowHandle();
    if (native == nullptr) {
        root->setWindowFlag(Qt::WindowStaysOnTopHint, on);
        return;
    }
    // The window system's window is told in place: QWidget::setWindowFlags would destroy it
    // and make a new one, which the desktop does not always activate again, leaving the
    // window without a focused control for screen readers and without a focus frame.
    const Qt::WindowFlags flags = root->windowFlags().setFlag(Qt::WindowStaysOnTopHint, on);
    root->overrideWindowFlags(flags);
    native->setFlags(flags);
}

// The window keeps drawing itself while the editor runs, but takes no input and refuses to
// close until the editor exits. False when the editor could not be started.
bool open_in_editor(MainWindow& window, const QString& file_name) {
    const EditorCommand command = editor_command(window.directory.filePath(file_name));
    window.waiting_for_editor = true;
    window.root->setEnabled(false);
    const bool started = window.launchers.run_and_wait(command);
    window.root->setEnabled(true);
    window.waiting_for_editor = false;
    return started;
}

// Inserts at the formula box's insertion cursor, whether or not the box has the focus,
// never over a selection (the selected text stays), and leaves the cursor after the new text.
void insert_in_formula(MainWindow& window, const QString& text) {
    const InsertionByProgram by_program(window);
    QTextCursor cursor = window.text_input->textCursor();
    cursor.clearSelection();
    cursor.insertText(text, QTextCharFormat());
    window.text_input->setTextCursor(cursor);
}

enum class Shown { first_entry, same_entry };

// The picker's entries replaced; it then shows its first entry, or with `Shown::same_entry`
// the entry it showed when the new list still holds it.
void fill_picker(QComboBox* picker, const QStringList& entries, Shown shown_after) {
    const QString shown =
        picker->currentIndex() >= 0 ? picker->currentText() : picker->placeholderText();
    if (entries.isEmpty()) {
        // With no entries the picker keeps showing what it showed.
        picker->clear();
        picker->setPlaceholderText(shown);
        return;
    }
    picker->clear();
    picker->addItems(entries);
    const qsizetype same = shown_after == Shown::same_entry ? entries.indexOf(shown) : -1;
    picker->setCurrentIndex(same >= 0 ? static_cast<int>(same) : 0);
}

// Both pickers filled from the working files, function picker first. The bytes they were
// filled from are kept, so that a later change of the files can be told.
void fill_pickers(MainWindow& window, Shown shown_after) {
    if (Expected<DefinitionsSources> sources = read_definitions_sources(window.directory))
        window.picker_sources = std::move(*sources);
    fill_picker(window.function_combobox, load_functions_from_file(window.directory), shown_after);
    fill_picker(window.variable_combobox, load_variables_from_file(window.directory), shown_after);
}

// The edit action's steps after always-on-top is turned off; a failed step ends it there.
void edit_definitions_file(MainWindow& window) {
    if (!write_definitions_template(window.directory)) return;
    if (!open_in_editor(window, definitions_file_name))
        show_failure(window, window_texts::editor_not_started);
    if (!load_variables_and_functions(window.directory)) return;
    refresh_comboboxes(window);
    if (window.topmost_checkbutton->isChecked()) set_always_on_top(window, true);
}

void show_slot(MainWindow& window, int slot, const std::optional<QString>& text) {
    window.recall_buttons[slot - 1]->setEnabled(text.has_value());
    QLabel* label = window.memory_labels[slot - 1];
    const QString shown = text.value_or(window_texts::empty_slot);
    label->setText(shown);
    // A value cut at the label's edge is shown whole when the pointer rests on it.
    const bool cut = label->fontMetrics().horizontalAdvance(shown) > label->contentsRect().width();
    label->setToolTip(cut ? shown : QString());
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
    const QString formula = formula_box_text(window);
    remember_formula(window.history, formula);
    const EvaluationOptions options{
        .display = {.use_two_decimals = window.two_decimals_radio->isChecked(),
                    .use_thousand_separator = window.thousand_separator_radio->isChecked()},
        .logging = window.log_checkbutton->isChecked(),
    };
    apply_outcome(window, evaluate_expression(formula, options, window.state, window.files));
    // The evaluation has just read the files: a change made meanwhile reaches the pickers.
    follow_working_files(window);
    give_formula_the_keyboard(window);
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

void replace_formula(MainWindow& window, const QString& text) {
    const InsertionByProgram by_program(window);
    remove_error_marks(window.marks);
    // Through a cursor rather than setPlainText, so that Ctrl+Z can bring the old text back.
    QTextCursor cursor(window.text_input->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(text, QTextCharFormat());
    window.text_input->setTextCursor(cursor);
}

void reuse_result(MainWindow& window) {
    const QString formula = formula_box_text(window).trimmed();
    if (formula.isEmpty())
        show_result(window.result_label, messages::empty_formula, Colour::red);
    else
        replace_formula(window, u'(' + formula + u')');
    give_formula_the_keyboard(window);
}

void insert_last_result(MainWindow& window) {
    if (window.state.last_valid_result) {
        if (Expected<QString> text = canonical_text(*window.state.last_valid_result))
            insert_in_formula(window, *text);
    }
    give_formula_the_keyboard(window);
}

void update_insert_button_state(MainWindow& window) {
    window.insert_result_button->setEnabled(window.state.last_valid_result.has_value());
}

void clear_formula(MainWindow& window) {
    replace_formula(window, QString());
    empty_result(window.result_label);
    window.copy_button->setEnabled(false);
    give_formula_the_keyboard(window);
}

void show_earlier_formula(MainWindow& window) {
    if (std::optional<QString> formula = step_back(window.history, formula_box_text(window)))
        replace_formula(window, *formula);
}

void show_later_formula(MainWindow& window) {
    if (std::optional<QString> formula = step_forward(window.history))
        replace_formula(window, *formula);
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
    give_formula_the_keyboard(window);
}

bool copy_result_unless_selected(MainWindow& window) {
    if (window.text_input->textCursor().hasSelection()) return false;
    if (window.copy_button->isEnabled()) copy_to_clipboard(window);
    return true;
}

void toggle_topmost(MainWindow& window) {
    set_always_on_top(window, window.topmost_checkbutton->isChecked());
}

void refresh_comboboxes(MainWindow& window) {
    fill_pickers(window, Shown::first_entry);
}

void follow_working_files(MainWindow& window) {
    Expected<DefinitionsSources> sources = read_definitions_sources(window.directory);
    if (!sources || *sources == window.picker_sources) return;
    // Definitions that no longer load leave the pickers as they are, as after an edit.
    if (!definitions_from(*sources)) return;
    fill_pickers(window, Shown::same_entry);
}

void on_function_select(MainWindow& window, int index) {
    empty_result(window.result_label);
    if (index >= 0) insert_in_formula(window, window.function_combobox->itemText(index));
    give_formula_the_keyboard(window);
}

void on_variable_select(MainWindow& window, int index) {
    empty_result(window.result_label);
    if (index >= 0) insert_in_formula(window, window.variable_combobox->itemText(index));
    give_formula_the_keyboard(window);
}

void edit_variables(MainWindow& window) {
    set_always_on_top(window, false);
    edit_definitions_file(window);
    give_formula_the_keyboard(window);
}

void view_log(MainWindow& window) {
    // The log is not created for the editor; the desktop would refuse a missing file anyway.
    if (!QFileInfo::exists(window.directory.filePath(log_file_name))) {
        show_failure(window, window_texts::no_log_yet);
        give_formula_the_keyboard(window);
        return;
    }
    set_always_on_top(window, false);
    if (!open_in_editor(window, log_file_name))
        show_failure(window, window_texts::editor_not_started);
    toggle_topmost(window);
    give_formula_the_keyboard(window);
}

void clear_log_file(MainWindow& window) {
    (void)clear_log(window.directory);
    give_formula_the_keyboard(window);
}

void initialize_memory_slots(MainWindow& window) {
    const MemorySlots contents = initialize_memory_buttons(window.directory);
    for (int slot = 1; slot <= memory_buttons_count; ++slot)
        show_slot(window, slot, contents[static_cast<std::size_t>(slot - 1)]);
}

void save_result_to_memory(MainWindow& window, int slot) {
    if (window.state.result_stored) {
        if (Expected<QString> saved =
                save_to_memory(window.directory, slot, *window.state.result_stored)) {
            show_slot(window, slot, *saved);
            refresh_comboboxes(window);
        }
    }
    give_formula_the_keyboard(window);
}

void recall_memory_slot(MainWindow& window, int slot) {
    empty_result(window.result_label);
    if (std::optional<QString> text = recall_from_memory(window.directory, slot))
        insert_in_formula(window, *text);
    give_formula_the_keyboard(window);
}

void clear_memory_slots(MainWindow& window) {
    if (clear_memory(window.directory)) {
        for (int slot = 1; slot <= memory_buttons_count; ++slot)
            show_slot(window, slot, std::nullopt);
    }
    give_formula_the_keyboard(window);
}

void open_link(MainWindow& window) {
    // The answer may come after the window is gone: it then has nowhere to be shown.
    const QPointer<QWidget> root = window.root.get();
    window.launchers.open_url(window_texts::information_page(), [&window, root](bool opened) {
        if (!opened && root) show_failure(window, window_texts::browser_not_started);
    });
    give_formula_the_keyboard(window);
}

}  // namespace velmora
