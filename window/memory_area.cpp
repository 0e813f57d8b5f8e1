/*
 * Builds the row of memory buttons and labels, and keeps it in step with the memory file. A save
 * or a clearing first goes to the file; only when that succeeds does `memory.contents` change, and
 * the widgets are then redrawn from it. A recall reads the file again instead of `contents`. The
 * click handlers hold references to the area, the context and the neighbours' parts, so all of
 * these must outlive the connections. Slots count from 1 in calls and texts, from 0 in the arrays.
 */
#include "window/memory_area.h"

#include "window/formula_box.h"
#include "window/pickers.h"
#include "window/result_line.h"
#include "window/spoken.h"
#include "window/window_context.h"
#include "window/window_controls.h"
#include "window/window_texts.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace velmora {
namespace {

constexpr int slot_label_columns = 10;

// `slot` is used unchecked, so callers keep it between 1 and `memory_buttons_count`: slot 3 uses
// index 2 of each array. The widgets must already exist.
void show_slot(MemoryArea& memory, int slot) {
    QPushButton* recall = memory.recall_buttons[slot - 1];
    recall->setEnabled(memory.contents.values[static_cast<std::size_t>(slot - 1)].has_value());
    QLabel* label = memory.slot_labels[slot - 1];
    const QString shown = shown_value(memory.contents, slot);
    label->setText(shown);
    // A screen reader reads the value with the button, which the label is not tied to.
    recall->setAccessibleDescription(window_texts::slot_content(slot, shown));
    // A value cut at the label's edge is shown whole when the pointer rests on it.
    const bool cut = label->fontMetrics().horizontalAdvance(shown) > label->contentsRect().width();
    // The empty string also removes the tooltip left by an earlier, longer value.
    label->setToolTip(cut ? shown : QString());
}

void show_slots(MemoryArea& memory) {
    for (int slot = 1; slot <= memory_buttons_count; ++slot) show_slot(memory, slot);
}

// The flag changes with the buttons because save_menu_entries reads it: the save menu has entries
// exactly when M1 to M5 are enabled.
void enable_saving(MemoryArea& memory, bool enabled) {
    memory.contents.result_to_save = enabled;
    for (QPushButton* button : memory.save_buttons) button->setEnabled(enabled);
}

void clear_memory_slots(MemoryArea& memory, FormulaBox& formula, WindowContext& context) {
    // Done before the outcome is known, so that the keyboard is back in the formula on both paths
    // below.
    give_formula_the_keyboard(formula);
    if (!clear_memory(context.directory)) {
        tell_screen_reader(context, window_texts::spoken::memory_not_cleared);
        return;
    }
    // Reached only once the file is cleared; after a failure the labels go on showing the values
    // they had. A fresh `MemorySlots` has no value in any slot, so the redraw disables every RMn.
    memory.contents.values = MemorySlots{};
    show_slots(memory);
    tell_screen_reader(context, window_texts::spoken::memory_cleared);
}

// A column of the area: stretches above and below keep both columns compact, level and
// centred vertically; 10 px between two slots, less only on a screen too small for the
// window.
QVBoxLayout* make_slot_column() {
    auto* column = new QVBoxLayout;
    // No spacing of the layout's own, since add_slot_gap puts in the gaps; otherwise it would add
    // to them.
    column->setSpacing(0);
    column->addStretch(1);
    return column;
}

// The `Maximum` policy makes the gap's height an upper limit that can shrink, where addSpacing
// would give a fixed one.
void add_slot_gap(QVBoxLayout* column) {
    column->addSpacerItem(
        new QSpacerItem(0, control_spacing, QSizePolicy::Minimum, QSizePolicy::Maximum));
}

enum class SlotButton { save, recall };

// Mn or RMn, disabled until there is a result to save or a value to recall.
QPushButton* make_slot_button(MemoryArea& memory, MemoryNeighbours neighbours,
                              WindowContext& context, int slot, SlotButton kind) {
    const bool save = kind == SlotButton::save;
    QPushButton* button = make_button(
        save ? window_texts::save_button(slot) : window_texts::recall_button(slot),
        save ? window_texts::save_button_name(slot) : window_texts::recall_button_name(slot),
        save ? window_texts::tips::save_button(slot) : window_texts::tips::recall_button(slot),
        context.window);
    // show_slot enables a recall button once its slot is filled; the save buttons wait for
    // enable_saving.
    button->setEnabled(false);
    // `neighbours` is captured by copy because the parameter is gone by the time of a click; the
    // objects its references name are still the callers' own. The window as context object ends
    // the connection when it is destroyed.
    QObject::connect(button, &QPushButton::clicked, context.window,
                     [&memory, neighbours, &context, slot, save] {
                         if (save)
                             save_result_to_memory(memory, neighbours, context, slot);
                         else
                             recall_memory_slot(neighbours, context, slot);
                     });
    return button;
}

QLabel* make_slot_label(int slot, QWidget* parent) {
    auto* label = new QLabel(window_texts::empty_slot, parent);
    // Qt would otherwise guess the format and could take a text that looks like markup for rich
    // text.
    label->setTextFormat(Qt::PlainText);
    // Read by its text, the value or "(Vide)"; which slot it is, by its description.
    label->setAccessibleDescription(window_texts::slot_label_name(slot));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A fixed width keeps a long value from widening the row; show_slot offers the whole value in
    // a tooltip instead.
    label->setFixedWidth(columns_width(label, slot_label_columns));
    return label;
}

}  // namespace

void create_memory_area(MemoryArea& memory, MemoryNeighbours neighbours, WindowContext& context,
                        QBoxLayout* row) {
    QWidget* root = context.window;

    memory.label = new QLabel(window_texts::memory, root);
    row->addSpacing(control_spacing);
    row->addWidget(memory.label, 0, Qt::AlignVCenter);
    row->addSpacing(control_spacing);

    QVBoxLayout* save_column = make_slot_column();
    QVBoxLayout* recall_column = make_slot_column();
    for (int slot = 1; slot <= memory_buttons_count; ++slot) {
        // Gaps go between slots only, four for five slots, and into both columns alike so that Mn
        // stays level with RMn.
        if (slot > 1) {
            add_slot_gap(save_column);
            add_slot_gap(recall_column);
        }
        QPushButton* save = make_slot_button(memory, neighbours, context, slot, SlotButton::save);
        memory.save_buttons[slot - 1] = save;
        save_column->addWidget(save);

        QPushButton* recall =
            make_slot_button(memory, neighbours, context, slot, SlotButton::recall);
        memory.recall_buttons[slot - 1] = recall;
        memory.slot_labels[slot - 1] = make_slot_label(slot, root);

        auto* slot_row = new QHBoxLayout;
        slot_row->setSpacing(control_spacing);
        slot_row->addWidget(recall);
        slot_row->addWidget(memory.slot_labels[slot - 1]);
        // Takes up the spare width, so that the label stays next to its button.
        slot_row->addStretch(1);
        recall_column->addLayout(slot_row);
    }
    save_column->addStretch(1);
    recall_column->addStretch(1);
    row->addLayout(save_column);
    row->addSpacing(memory_columns_gap);
    row->addLayout(recall_column);
    row->addSpacing(control_spacing);

    // Must follow the loop: show_slots goes through the recall buttons and labels, whose pointers
    // are null until then.
    memory.contents.values = prepare_memory_slots(context.directory);
    show_slots(memory);

    memory.clear = make_button(window_texts::clear_memory, window_texts::tips::clear_memory, root);
    QObject::connect(memory.clear, &QPushButton::clicked, root, [&memory, neighbours, &context] {
        clear_memory_slots(memory, neighbours.formula, context);
    });
    row->addWidget(memory.clear, 0, Qt::AlignVCenter);
}

void follow_outcome(MemoryArea& memory, const EvaluationOutcome& outcome) {
    // `leave` keeps the buttons and the flag as the previous outcome set them; `enable` turns them
    // on and any other value turns them off.
    if (outcome.memo_buttons != ButtonChange::leave)
        enable_saving(memory, outcome.memo_buttons == ButtonChange::enable);
}

// The stored result in the context's state is not touched, nor are the recall buttons.
void forbid_saving(MemoryArea& memory) {
    enable_saving(memory, false);
}

void save_result_to_memory(MemoryArea& memory, MemoryNeighbours neighbours, WindowContext& context,
                           int slot) {
    give_formula_the_keyboard(neighbours.formula);
    // The keyboard has already moved, so without a stored result a call does just that.
    if (!context.state.result_stored) return;
    if (Expected<QString> saved =
            save_to_memory(context.directory, slot, *context.state.result_stored)) {
        // The label takes the text save_to_memory returned, not the result passed to it, so it
        // shows what the save reports. A failed save leaves the slot, its label and the pickers as
        // they were.
        memory.contents.values[static_cast<std::size_t>(slot - 1)] = *saved;
        show_slot(memory, slot);
        // Comes after the save because the pickers are refilled by reading the files again.
        refill_pickers(neighbours.pickers, context);
        tell_screen_reader(context, window_texts::spoken::memory_saved(slot, *saved));
    }
}

// The result line is emptied even when the slot yields no value; the formula box then still takes
// the keyboard.
void recall_memory_slot(MemoryNeighbours neighbours, WindowContext& context, int slot) {
    empty_result(neighbours.result_line);
    if (std::optional<QString> text = recall_from_memory(context.directory, slot))
        insert_in_formula(neighbours.formula, *text);
    else
        give_formula_the_keyboard(neighbours.formula);
}

}  // namespace velmora
