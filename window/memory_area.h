#pragma once

#include "engine/outcome.h"
#include "window/memory_contents.h"

#include <array>

class QBoxLayout;
class QLabel;
class QMenu;
class QPushButton;

namespace velmora {

struct FormulaBox;
struct Pickers;
struct ResultLine;
struct WindowContext;

inline constexpr int memory_buttons_count = memory_slot_count;

// The five memory slots of MEMOIRE.TXT: M1 to M5 save the result, RM1 to RM5 insert a slot's
// value into the formula, the labels show the values, "RAZ M" empties every slot. The
// widgets show `contents`.
struct MemoryArea {
    QLabel* label = nullptr;
    std::array<QPushButton*, memory_buttons_count> save_buttons{};    // enabled with a result
    std::array<QPushButton*, memory_buttons_count> recall_buttons{};  // enabled when filled
    std::array<QLabel*, memory_buttons_count> slot_labels{};
    QPushButton* clear = nullptr;
    MemoryContents contents;
    // The memory menu opened last (memory_menus.h), kept until the next one opens.
    QMenu* last_menu = nullptr;
};

// What the memory's actions change beside the area: the formula box, which takes the
// keyboard and the recalled values, the result line a recall empties, and the variable
// picker, which lists the filled slots.
struct MemoryNeighbours {
    FormulaBox& formula;
    ResultLine& result_line;
    Pickers& pickers;
};

// Lays the area out in `row`: the label, the save column, the recall column with the slot
// labels, and "RAZ M". Then reads the slots, creating MEMOIRE.TXT when missing.
void create_memory_area(MemoryArea& memory, MemoryNeighbours neighbours, WindowContext& context,
                        QBoxLayout* row);

// M1 to M5 enabled or not, as an evaluation's outcome asks.
void follow_outcome(MemoryArea& memory, const EvaluationOutcome& outcome);

// M1 to M5 disabled: the result they would save is no longer shown.
void forbid_saving(MemoryArea& memory);

// Mn: saves the stored result in slot n, when there is one, and tells the screen reader.
void save_result_to_memory(MemoryArea& memory, MemoryNeighbours neighbours, WindowContext& context,
                           int slot);

// RMn: empties the result line and inserts slot n's value into the formula, the formula box
// taking the keyboard first so that a screen reader reads what comes in.
void recall_memory_slot(MemoryNeighbours neighbours, WindowContext& context, int slot);

}  // namespace velmora
