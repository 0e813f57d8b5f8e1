#include "window/main_window.h"

#include "files/working_files_in.h"
#include "window/accessible_roles.h"
#include "window/event_hook.h"
#include "window/flowing_row.h"
#include "window/program_colours.h"
#include "window/window_actions.h"
#include "window/window_texts.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDirIterator>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QVBoxLayout>

namespace velmora {
namespace {

constexpr QSize initial_size{680, 530};
constexpr int fewest_formula_lines = 3;
constexpr int function_picker_columns = 50;
constexpr int variable_picker_columns = 30;
constexpr int slot_label_columns = 10;
// Room left on the screen for the window manager's frame around the window.
constexpr QSize frame_allowance{16, 48};

// The program's drawing at every size it was drawn at, for title bars, task bars and window
// lists.
QIcon program_icon() {
    QIcon icon;
    QDirIterator pictures(QStringLiteral(":/velmora/icons"), {QStringLiteral("*.png")});
    while (pictures.hasNext()) icon.addFile(pictures.next());
    return icon;
}

// Widths given in characters are counted in the width of "0" in the widget's font.
int columns_width(const QWidget* widget, int columns) {
    return columns * widget->fontMetrics().horizontalAdvance(QLatin1Char('0'));
}

// Buttons take the keyboard only through Tab, so that a click leaves it in the formula box;
// Enter or Return on a focused button presses it, as Space does.
QPushButton* make_button(const QString& text, const QString& accessible_name,
                         const QString& tooltip, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setAccessibleName(accessible_name);
    button->setToolTip(tooltip);
    button->setFocusPolicy(Qt::TabFocus);
    button->setAutoDefault(true);
    return button;
}

QPushButton* make_button(const QString& text, const QString& tooltip, QWidget* parent) {
    return make_button(text, text, tooltip, parent);
}

QCheckBox* make_option(const QString& text, const QString& tooltip, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setAccessibleName(text);
    box->setToolTip(tooltip);
    box->setFocusPolicy(Qt::TabFocus);
    box->setChecked(true);
    return box;
}

// A closed picker ignores the mouse wheel and the keys that would change its entry, since
// each change would insert that entry: only a choice in the open list inserts. Up and Down
// open the list instead.
void accept_only_deliberate_choices(QComboBox* picker) {
    intercept_events(picker, [picker](QEvent& event) {
        if (picker->view()->isVisible()) return false;
        if (event.type() == QEvent::Wheel) return true;
        if (event.type() != QEvent::KeyPress) return false;
        const auto& key = static_cast<const QKeyEvent&>(event);
        if (key.modifiers() & (Qt::AltModifier | Qt::ControlModifier)) return false;
        switch (key.key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
                picker->showPopup();
                return true;
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Home:
            case Qt::Key_End:
                return true;
            default:
                // Typing on a closed picker would pick the first entry that starts so.
                return !key.text().isEmpty() && key.text().front().isPrint() &&
                       key.key() != Qt::Key_Space;
        }
    });
}

QComboBox* make_picker(const QString& accessible_name, int columns, QWidget* parent) {
    auto* picker = new QComboBox(parent);
    picker->setEditable(false);
    picker->setAccessibleName(accessible_name);
    picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    picker->setMinimumContentsLength(columns);
    // The pickers prefer their width in characters but give way to the window's width.
    picker->setMinimumWidth(columns_width(picker, 8));
    picker->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    accept_only_deliberate_choices(picker);
    return picker;
}

// A row of buttons: 5 px around each, 5 px more above and below the row.
QWidget* make_button_row(const std::vector<QWidget*>& buttons, QWidget* parent) {
    return make_flowing_row(buttons, 10, 10, parent);
}

bool is_evaluation_key(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

// Ctrl+Tab and Ctrl+Shift+Tab leave the formula box, where Tab types a tab; Shift+Tab
// leaves it as it leaves any other control.
std::optional<bool> leaving_forward(const QKeyEvent& key) {
    if (key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab) return std::nullopt;
    const bool shift = key.modifiers().testFlag(Qt::ShiftModifier) || key.key() == Qt::Key_Backtab;
    if (!key.modifiers().testFlag(Qt::ControlModifier) && !shift) return std::nullopt;
    return !shift;
}

bool is_modifier_alone(const QKeyEvent& key) {
    switch (key.key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Meta:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
            return true;
        default:
            return false;
    }
}

// A key pressed in the formula box empties the result line and disables the copy button and
// M1 to M5, except the keys that change neither the text nor the cursor: a modifier pressed
// alone (the start of a chord such as Ctrl+Tab), the keys that leave the box for another
// control, Ctrl+C without a selection (it copies the shown result) and Escape (it does what
// "RAZ formule" does).
bool key_keeps_the_result(const MainWindow& window, const QKeyEvent& key) {
    if (is_modifier_alone(key) || leaving_forward(key).has_value()) return true;
    if (key.key() == Qt::Key_Escape && key.modifiers() == Qt::NoModifier) return true;
    return key.matches(QKeySequence::Copy) && !window.text_input->textCursor().hasSelection();
}

void leave_formula_box(MainWindow& window, bool forward) {
    QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab, Qt::NoModifier);
    QCoreApplication::sendEvent(window.root.get(), &tab);
}

// The formula box's own keys, on top of its usual editing: Ctrl+Enter evaluates, Ctrl+Up
// and Ctrl+Down walk through the formulas of the run, Ctrl+Tab leaves the box, Ctrl+C
// without a selection copies the result and Escape empties the box. True when the key
// was used.
bool run_formula_key(MainWindow& window, const QKeyEvent& key) {
    if (is_evaluation_key(key)) {
        evaluate_formula(window);
        return true;
    }
    if (std::optional<bool> forward = leaving_forward(key)) {
        leave_formula_box(window, *forward);
        return true;
    }
    if (key.matches(QKeySequence::Copy)) return copy_result_unless_selected(window);
    if (key.key() == Qt::Key_Escape && key.modifiers() == Qt::NoModifier) {
        clear_formula(window);
        return true;
    }
    if (key.modifiers() != Qt::ControlModifier) return false;
    if (key.key() == Qt::Key_Up) {
        show_earlier_formula(window);
        return true;
    }
    if (key.key() == Qt::Key_Down) {
        show_later_formula(window);
        return true;
    }
    return false;
}

// Elements 1 to 8: the formula box, the options, the two rows of buttons around the
// result line, the edit button and the pickers.
void create_upper_area(MainWindow& window, QVBoxLayout* upper) {
    QWidget* root = window.root.get();

    window.text_input_label = new QLabel(window_texts::formula_label, root);
    upper->addWidget(window.text_input_label, 0, Qt::AlignHCenter);

    window.text_input = new QPlainTextEdit(root);
    QPlainTextEdit* box = window.text_input;
    box->setAccessibleName(window_texts::formula_box);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setWordWrapMode(QTextOption::WrapAnywhere);
    // The box takes the room the other rows leave, as wide and as high as the window
    // allows; at the window's smallest, three whole lines, the fourth starting at its edge.
    const qreal line = QFontMetricsF(box->font()).lineSpacing();
    const qreal top_margin = box->document()->documentMargin();
    box->setMinimumHeight(2 * box->frameWidth() + qCeil(top_margin + fewest_formula_lines * line));
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    intercept_events(box, [&window](QEvent& event) {
        if (event.type() == QEvent::KeyPress) {
            const auto& key = static_cast<const QKeyEvent&>(event);
            // The result line is emptied first, before a key of the window's own acts.
            if (!key_keeps_the_result(window, key)) clear_result_on_change(window);
            return run_formula_key(window, key);
        }
        if (event.type() == QEvent::InputMethod &&
            !static_cast<QInputMethodEvent&>(event).commitString().isEmpty())
            clear_result_on_change(window);
        return false;
    });
    // Pasting, cutting, deleting or undoing through the context menu, and dropping text,
    // change the formula as typing does.
    QObject::connect(box->document(), &QTextDocument::contentsChange, root,
                     [&window](int, int removed, int added) {
                         if ((removed > 0 || added > 0) && !window.inserting_text) {
                             clear_result_on_change(window);
                             end_walk(window.history);
                         }
                     });
    // Centred: the box takes the width it may have, the rest is shared on both sides.
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addWidget(box, 1000);
    centred->addStretch(1);
    upper->addLayout(centred, 1);

    window.two_decimals_radio =
        make_option(window_texts::two_decimals, window_texts::tips::two_decimals, root);
    window.thousand_separator_radio =
        make_option(window_texts::thousand_separator, window_texts::tips::thousand_separator, root);
    window.topmost_checkbutton =
        make_option(window_texts::stay_on_top, window_texts::tips::stay_on_top, root);
    window.log_checkbutton =
        make_option(window_texts::enable_logging, window_texts::tips::enable_logging, root);
    // With a large font or a narrow screen the options go on over two rows.
    QWidget* radio_frame =
        make_flowing_row({window.two_decimals_radio, window.thousand_separator_radio,
                          window.topmost_checkbutton, window.log_checkbutton},
                         0, 0, root);
    QObject::connect(window.two_decimals_radio, &QCheckBox::toggled, root,
                     [&window] { update_display(window); });
    QObject::connect(window.thousand_separator_radio, &QCheckBox::toggled, root,
                     [&window] { update_display(window); });
    QObject::connect(window.topmost_checkbutton, &QCheckBox::toggled, root,
                     [&window] { toggle_topmost(window); });
    upper->addWidget(radio_frame);

    window.eval_button = make_button(window_texts::evaluate, window_texts::tips::evaluate, root);
    window.reuse_button =
        make_button(window_texts::reuse_result, window_texts::tips::reuse_result, root);
    window.insert_result_button =
        make_button(window_texts::insert_last_result, window_texts::tips::insert_last_result, root);
    window.insert_result_button->setEnabled(false);
    window.raz_button =
        make_button(window_texts::clear_formula, window_texts::tips::clear_formula, root);
    QObject::connect(window.eval_button, &QPushButton::clicked, root,
                     [&window] { evaluate_formula(window); });
    QObject::connect(window.reuse_button, &QPushButton::clicked, root,
                     [&window] { reuse_result(window); });
    QObject::connect(window.insert_result_button, &QPushButton::clicked, root,
                     [&window] { insert_last_result(window); });
    QObject::connect(window.raz_button, &QPushButton::clicked, root,
                     [&window] { clear_formula(window); });
    upper->addWidget(make_button_row(
        {window.eval_button, window.reuse_button, window.insert_result_button, window.raz_button},
        root));

    window.result_label = create_result_line(root);
    window.result_label.view->setAccessibleName(window_texts::result_line);
    upper->addWidget(window.result_label.view);

    window.copy_button =
        make_button(window_texts::copy_result, window_texts::tips::copy_result, root);
    window.copy_button->setEnabled(false);
    window.clear_log_button =
        make_button(window_texts::clear_log, window_texts::tips::clear_log, root);
    window.view_log_button =
        make_button(window_texts::view_log, window_texts::tips::view_log, root);
    QObject::connect(window.copy_button, &QPushButton::clicked, root,
                     [&window] { copy_to_clipboard(window); });
    QObject::connect(window.clear_log_button, &QPushButton::clicked, root,
                     [&window] { clear_log_file(window); });
    QObject::connect(window.view_log_button, &QPushButton::clicked, root,
                     [&window] { view_log(window); });
    upper->addWidget(make_button_row(
        {window.copy_button, window.clear_log_button, window.view_log_button}, root));

    window.edit_button =
        make_button(window_texts::edit_definitions, window_texts::tips::edit_definitions, root);
    QObject::connect(window.edit_button, &QPushButton::clicked, root,
                     [&window] { edit_variables(window); });
    upper->addWidget(window.edit_button, 0, Qt::AlignHCenter);

    auto* combobox_frame = new QWidget(root);
    auto* pickers = new QHBoxLayout(combobox_frame);
    pickers->setContentsMargins(10, 10, 10, 10);
    pickers->setSpacing(10);
    window.function_label = new QLabel(window_texts::functions, combobox_frame);
    window.function_combobox =
        make_picker(window_texts::functions, function_picker_columns, combobox_frame);
    window.variable_label = new QLabel(window_texts::variables, combobox_frame);
    window.variable_combobox =
        make_picker(window_texts::variables, variable_picker_columns, combobox_frame);
    // The labels name their controls for screen readers.
    window.text_input_label->setBuddy(window.text_input);
    window.function_label->setBuddy(window.function_combobox);
    window.variable_label->setBuddy(window.variable_combobox);
    window.function_combobox->setToolTip(window_texts::tips::functions);
    window.variable_combobox->setToolTip(window_texts::tips::variables);
    pickers->addWidget(window.function_label);
    pickers->addWidget(window.function_combobox, function_picker_columns);
    pickers->addWidget(window.variable_label);
    pickers->addWidget(window.variable_combobox, variable_picker_columns);
    upper->addWidget(combobox_frame);
}

// Elements 9 to 11: the save buttons, and the recall buttons with the slot labels.
void create_memory_area(MainWindow& window, QHBoxLayout* lower) {
    QWidget* root = window.root.get();

    window.memo_label = new QLabel(window_texts::memory, root);
    lower->addSpacing(10);
    lower->addWidget(window.memo_label, 0, Qt::AlignVCenter);
    lower->addSpacing(10);

    auto* memo_frame = new QVBoxLayout;
    memo_frame->setSpacing(0);
    auto* recall_frame = new QVBoxLayout;
    recall_frame->setSpacing(0);
    // Stretches above and below keep both columns compact, level and centred vertically.
    memo_frame->addStretch(1);
    recall_frame->addStretch(1);
    for (int slot = 1; slot <= memory_buttons_count; ++slot) {
        if (slot > 1) {
            // 10 px between two slots, less only on a screen too small for the window.
            memo_frame->addSpacerItem(
                new QSpacerItem(0, 10, QSizePolicy::Minimum, QSizePolicy::Maximum));
            recall_frame->addSpacerItem(
                new QSpacerItem(0, 10, QSizePolicy::Minimum, QSizePolicy::Maximum));
        }
        QPushButton* save =
            make_button(window_texts::save_button(slot), window_texts::save_button_name(slot),
                        window_texts::tips::save_button(slot), root);
        save->setEnabled(false);
        QObject::connect(save, &QPushButton::clicked, root,
                         [&window, slot] { save_result_to_memory(window, slot); });
        window.memo_buttons[slot - 1] = save;
        memo_frame->addWidget(save);

        QPushButton* recall =
            make_button(window_texts::recall_button(slot), window_texts::recall_button_name(slot),
                        window_texts::tips::recall_button(slot), root);
        recall->setEnabled(false);
        QObject::connect(recall, &QPushButton::clicked, root,
                         [&window, slot] { recall_memory_slot(window, slot); });
        window.recall_buttons[slot - 1] = recall;

        auto* label = new QLabel(window_texts::empty_slot, root);
        label->setTextFormat(Qt::PlainText);
        // Read by its text, the value or "(Vide)"; which slot it is, by its description.
        label->setAccessibleDescription(window_texts::slot_label_name(slot));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setFixedWidth(columns_width(label, slot_label_columns));
        window.memory_labels[slot - 1] = label;

        auto* row_frame = new QHBoxLayout;
        row_frame->setSpacing(10);
        row_frame->addWidget(recall);
        row_frame->addWidget(label);
        row_frame->addStretch(1);
        recall_frame->addLayout(row_frame);
    }
    memo_frame->addStretch(1);
    recall_frame->addStretch(1);
    lower->addLayout(memo_frame);
    lower->addSpacing(20);
    lower->addLayout(recall_frame);
    lower->addSpacing(10);
}

// Elements 12 and 13.
void create_memory_clearing_and_link(MainWindow& window, QHBoxLayout* lower) {
    QWidget* root = window.root.get();
    window.raz_memory_button =
        make_button(window_texts::clear_memory, window_texts::tips::clear_memory, root);
    QObject::connect(window.raz_memory_button, &QPushButton::clicked, root,
                     [&window] { clear_memory_slots(window); });
    lower->addWidget(window.raz_memory_button, 0, Qt::AlignVCenter);
    lower->addStretch(1);

    window.link_label = new QLabel(root);
    read_as_link(window.link_label);
    window.link_label->setText(window_texts::information_link);
    window.link_label->setAccessibleName(window_texts::information_link);
    window.link_label->setTextFormat(Qt::PlainText);
    window.link_label->setToolTip(window_texts::tips::information_link);
    // Reached with Tab and opened with Enter, Return or Space; a dotted frame shows the focus.
    window.link_label->setFocusPolicy(Qt::TabFocus);
    window.link_label->setStyleSheet(
        QStringLiteral("QLabel { color: %1; border: 1px solid transparent; }"
                       "QLabel:focus { border: 1px dotted %1; }")
            .arg(program_colours(root->palette()).link.name()));
    window.link_label->setCursor(Qt::PointingHandCursor);
    watch_events(window.link_label, [&window](QEvent& event) {
        if (event.type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent&>(event).button() == Qt::LeftButton)
            open_link(window);
        if (event.type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent&>(event).key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
                open_link(window);
        }
    });
    lower->addWidget(window.link_label, 0, Qt::AlignRight | Qt::AlignBottom);
}

// Tab goes through the controls as they are read: row by row, the memory column by column.
void set_tab_order(MainWindow& window) {
    std::vector<QWidget*> order{
        window.text_input,          window.two_decimals_radio,   window.thousand_separator_radio,
        window.topmost_checkbutton, window.log_checkbutton,      window.eval_button,
        window.reuse_button,        window.insert_result_button, window.raz_button,
        window.result_label.view,   window.copy_button,          window.clear_log_button,
        window.view_log_button,     window.edit_button,          window.function_combobox,
        window.variable_combobox};
    order.insert(order.end(), window.memo_buttons.begin(), window.memo_buttons.end());
    order.insert(order.end(), window.recall_buttons.begin(), window.recall_buttons.end());
    order.push_back(window.raz_memory_button);
    order.push_back(window.link_label);
    for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

// At 680 x 530 when the screen allows, smaller only when it does not, never below what the
// controls need. On a screen too narrow the link goes on over two lines.
void fit_to_screen(MainWindow& window) {
    QWidget* root = window.root.get();
    const QSize room = root->screen()->availableGeometry().size() - frame_allowance;
    if (root->minimumSizeHint().width() > room.width()) {
        window.link_label->setText(window_texts::information_link_on_two_lines);
        // The inner layouts keep their former sizes until the whole layout is done again.
        root->layout()->invalidate();
        root->layout()->activate();
    }
    root->resize(initial_size.boundedTo(room).expandedTo(root->minimumSizeHint()));
}

}  // namespace

std::unique_ptr<MainWindow> start_main_window(const QDir& directory, DesktopLaunchers launchers) {
    auto window = std::make_unique<MainWindow>();
    window->directory = directory;
    window->files = working_files_in(directory);
    window->launchers = std::move(launchers);

    window->root = std::make_unique<QWidget>();
    read_as_main_window(window->root.get());
    window->root->setWindowTitle(window_texts::window_title());
    window->root->setWindowIcon(program_icon());
    auto* layout = new QVBoxLayout(window->root.get());
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(0);
    auto* upper = new QVBoxLayout;
    upper->setSpacing(0);
    // The upper area takes the room a larger window gives, for the formula box.
    layout->addLayout(upper, 1);
    create_upper_area(*window, upper);

    refresh_comboboxes(*window);
    MainWindow* w = window.get();
    QObject::connect(window->function_combobox, &QComboBox::activated, window->root.get(),
                     [w](int index) { on_function_select(*w, index); });
    QObject::connect(window->variable_combobox, &QComboBox::activated, window->root.get(),
                     [w](int index) { on_variable_select(*w, index); });

    auto* lower = new QHBoxLayout;
    lower->setSpacing(0);  // the gaps are given one by one
    layout->addLayout(lower);
    create_memory_area(*window, lower);
    initialize_memory_slots(*window);

    create_memory_clearing_and_link(*window, lower);
    follow_formula_marks(window->marks, window->text_input,
                         error_mark_style(program_colours(window->root->palette())));
    intercept_events(window->root.get(), [w](QEvent& event) {
        // Back in the window, the user finds the pickers as the files now are.
        if (event.type() == QEvent::WindowActivate && !w->waiting_for_editor)
            follow_working_files(*w);
        if (event.type() != QEvent::Close || !w->waiting_for_editor) return false;
        event.ignore();
        return true;
    });
    fit_to_screen(*window);

    set_tab_order(*window);
    toggle_topmost(*window);
    return window;
}

}  // namespace velmora
