#include "window/pickers.h"

#include "window/event_hook.h"
#include "window/main_window.h"
#include "window/window_controls.h"
#include "window/window_texts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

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
    return picker;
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

// Both pickers filled from `sources`, function picker first, and the bytes kept so that a
// later change of the files can be told.
void fill_pickers(Pickers& pickers, DefinitionsSources sources, Shown shown_after) {
    const PickerEntries entries = picker_entries_from(sources);
    pickers.sources = std::move(sources);
    fill_picker(pickers.functions, entries.functions, shown_after);
    fill_picker(pickers.variables, entries.variables, shown_after);
}

// The box takes the keyboard first, so that a screen reader reads what comes in.
void insert_chosen_entry(MainWindow& window, const QComboBox* picker, int index) {
    give_formula_the_keyboard(window.formula);
    empty_result(window.result.line);
    if (index >= 0) insert_in_formula(window.formula, picker->itemText(index));
}

}  // namespace

QWidget* create_pickers(MainWindow& window) {
    QWidget* root = window.root.get();
    Pickers& pickers = window.pickers;
    auto* frame = new QWidget(root);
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

    refill_pickers(window);
    for (QComboBox* picker : {pickers.functions, pickers.variables})
        QObject::connect(picker, &QComboBox::activated, root, [&window, picker](int index) {
            insert_chosen_entry(window, picker, index);
        });
    return frame;
}

void refill_pickers(MainWindow& window) {
    Expected<DefinitionsSources> sources = window.read_definitions_sources();
    if (sources) {
        fill_pickers(window.pickers, std::move(*sources), Shown::first_entry);
        return;
    }
    // A file that cannot be read lists nothing, the other one what it holds.
    fill_picker(window.pickers.functions, load_functions_from_file(window.directory),
                Shown::first_entry);
    fill_picker(window.pickers.variables, load_variables_from_file(window.directory),
                Shown::first_entry);
}

void follow_working_files(MainWindow& window) {
    Expected<DefinitionsSources> sources = window.read_definitions_sources();
    if (!sources || *sources == window.pickers.sources) return;
    // Definitions that no longer load leave the pickers as they are, as after an edit.
    if (!definitions_from(*sources)) return;
    fill_pickers(window.pickers, std::move(*sources), Shown::same_entry);
}

}  // namespace velmora
