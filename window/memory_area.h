#pragma once

#include "files/memory_file.h"

#include <array>

class QBoxLayout;
class QLabel;
class QPushButton;

namespace velmora {

struct MainWindow;

inline constexpr int memory_buttons_count = memory_slot_count;

// The five memory slots of MEMOIRE.TXT: M1 to M5 save the result, RM1 to RM5 insert a slot's
// value into the formula, the labels show the values, "RAZ M" empties every slot.
struct MemoryArea {
    QLabel* label = nullptr;
    std::array<QPushButton*, memory_buttons_count> save_buttons{};    // enabled with a result
    std::array<QPushButton*, memory_buttons_count> recall_buttons{};  // enabled when filled
    std::array<QLabel*, memory_buttons_count> slot_labels{};
    QPushButton* clear = nullptr;
};

// Lays the area out in `row`: the label, the save column, the recall column with the slot
// labels, and "RAZ M". Then reads the slots, creating MEMOIRE.TXT when missing.
void create_memory_area(MainWindow& window, QBoxLayout* row);

void enable_save_buttons(MemoryArea& memory, bool enabled);

// Mn: saves the stored result in slot n, when there is one, and tells the screen reader.
void save_result_to_memory(MainWindow& window, int slot);

// RMn: empties the result line and inserts slot n's value into the formula, the formula box
// taking the keyboard first so that a screen reader reads what comes in.
void recall_memory_slot(MainWindow& window, int slot);

}  // namespace velmora
