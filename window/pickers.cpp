#include "window/pickers.h"

#include "window/accessible_roles.h"
#include "window/event_hook.h"
#include "window/formula_box.h"
#include "window/result_line.h"
#include "window/window_context.h"
#include "window/window_controls.h"
#include "window/window_texts.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTimer>

namespace velmora {
namespace {

constexpr int function_picker_columns = 50;
constexpr int variable_picker_columns = 30;
// The width a picker gives way to, when the window is narrower than its entries.
constexpr int narrowest_picker_columns = 8;

bool is_key_event(const QEvent& event) {
    return event.type() == QEvent::KeyPress || event.type() == QEvent::KeyRelease ||
           event.type() == QEvent::ShortcutOverride;
}

// Up and Down open the list of a closed picker instead of changing its entry.
//
// Under a screen reader, Qt's AT-SPI bridge holds every key back until the reader has seen
// it, then hands it again to the control it was pressed on, where Qt checks it for shortcuts
// a second time. The open list chooses on Enter's shortcut check, so it would choose twice;
// and a key pressed on the closed picker just before the list opened would change the
// picker's entry. So a closed list takes no key, and keys reaching the picker while its list
// is open go on to the list.
void accept_only_deliberate_choices(QComboBox* picker) {
    intercept_events(picker->view(), [picker](QEvent& event) {
        return is_key_event(event) && !picker->view()->isVisible();
    });
    intercept_events(picker, [picker](QEvent& event) {
        // Keys and the wheel only: Qt (6.8) makes the list anew when it is asked for while the
        // picker is being destroyed, and the list's making would come back here.
        const bool wheel = event.type() == QEvent::Wheel;
        if (!is_key_event(event) && !wheel) return false;
        if (picker->view()->isVisible()) {
            if (wheel) return false;
            QCoreApplication::sendEvent(picker->view(), &event);
            return true;
        }
        if (wheel) return true;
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

// The open list takes the keyboard with the shown entry already current, which Qt then
// tells nobody: a screen reader would say the list and not the entry. Told after the list's
// own focus.
void tell_the_shown_entry_when_the_list_opens(QComboBox* picker) {
    QAbstractItemView* list = picker->view();
    watch_events(list, [list](QEvent& event) {
        if (event.type() != QEvent::FocusIn) return;
        QTimer::singleShot(0, list, [list] {
            const QModelIndex shown = list->currentIndex();
            if (!shown.isValid() || !list->hasFocus()) return;
            QAccessibleEvent focus(list, QAccessible::Focus);
            focus.setChild(shown.row());
            QAccessible::updateAccessibility(&focus);
        });
    });
}

QComboBox* make_picker(const QString& accessible_name, const QString& tooltip, int columns,
                       QWidget* parent) {
    auto* picker = new QComboBox(parent);
    picker->setEditable(false);
    picker->setAccessibleName(accessible_name);
    picker->setToolTip(tooltip);
    picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    picker->setMinimumContentsLength(columns);
    // The pickers prefer their width in characters but give way to the window's width.
    picker->setMinimumWidth(columns_width(picker, narrowest_picker_columns));
    picker->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    accept_only_deliberate_choices(picker);
    read_as_picker(picker);
    tell_the_shown_entry_when_the_list_opens(picker);
    return picker;
}

// The combo box drawn from its list, showing the list's shown entry.
void show_list(QComboBox* picker, const PickerList& list) {
    picker->clear();
    if (list.entries.isEmpty()) {
        picker->setPlaceholderText(list.shown);
        return;
    }
    picker->addItems(list.entries);
    picker->setCurrentIndex(static_cast<int>(list.entries.indexOf(list.shown)));
}

void show_lists(Pickers& pickers) {
    // The entries the pickers pass through meanwhile are none the user chose.
    const QScopedValueRollback drawing(pickers.drawing, true);
    show_list(pickers.functions, pickers.lists.functions);
    show_list(pickers.variables, pickers.lists.variables);
}

// The entry goes in at the box's cursor, and the box takes the keyboard back.
void insert_chosen_entry(const PickerList& list, FormulaBox& formula, ResultLine& result_line,
                         int index) {
    empty_result(result_line);
    if (index >= 0 && index < list.entries.size())
        insert_in_formula(formula, list.entries.at(index));
    else
        give_formula_the_keyboard(formula);
}

}  // namespace

QWidget* create_pickers(Pickers& pickers, FormulaBox& formula, ResultLine& result_line,
                        WindowContext& context) {
    auto* frame = new QWidget(context.window);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(row_margin, row_margin, row_margin, row_margin);
    row->setSpacing(control_spacing);
    pickers.function_label = new QLabel(window_texts::functions, frame);
    pickers.functions = make_picker(window_texts::functions, window_texts::tips::functions,
                                    function_picker_columns, frame);
    pickers.variable_label = new QLabel(window_texts::variables, frame);
    pickers.variables = make_picker(window_texts::variables, window_texts::tips::variables,
                                    variable_picker_columns, frame);
    // The labels name their pickers for screen readers.
    pickers.function_label->setBuddy(pickers.functions);
    pickers.variable_label->setBuddy(pickers.variables);
    row->addWidget(pickers.function_label);
    row->addWidget(pickers.functions, function_picker_columns);
    row->addWidget(pickers.variable_label);
    row->addWidget(pickers.variables, variable_picker_columns);

    refill_pickers(pickers, context);
    for (auto [picker, list] : {std::pair{pickers.functions, &pickers.lists.functions},
                                std::pair{pickers.variables, &pickers.lists.variables}}) {
        QObject::connect(picker, &QComboBox::currentIndexChanged, frame,
                         [&pickers, list](int index) {
                             if (!pickers.drawing && index >= 0 && index < list->entries.size())
                                 list->shown = list->entries.at(index);
                         });
        QObject::connect(picker, &QComboBox::activated, frame,
                         [list, &formula, &result_line](int index) {
                             insert_chosen_entry(*list, formula, result_line, index);
                         });
    }
    return frame;
}

void refill_pickers(Pickers& pickers, WindowContext& context) {
    Expected<DefinitionsSources> sources = context.read_definitions_sources();
    if (sources)
        fill_picker_lists(pickers.lists, std::move(*sources), Shown::first_entry);
    else if (!pickers.lists.sources)
        fill_picker_lists(pickers.lists, DefinitionsSources{}, Shown::first_entry);
    show_lists(pickers);
}

void refill_pickers_if_files_changed(Pickers& pickers, WindowContext& context) {
    Expected<DefinitionsSources> sources = context.read_definitions_sources();
    if (!sources || *sources == pickers.lists.sources) return;
    // Definitions that no longer load leave the pickers as they are, as after an edit.
    if (!definitions_from(*sources)) return;
    fill_picker_lists(pickers.lists, std::move(*sources), Shown::same_entry);
    show_lists(pickers);
}

}  // namespace velmora
