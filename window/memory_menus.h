#pragma once

#include <QString>

#include <optional>

class QKeyEvent;

// The memories one chord away from the formula box: Ctrl+M opens a small menu that saves the
// result in a slot, as M1 to M5 do, Ctrl+R one that inserts a slot, as RM1 to RM5 do. Each
// entry shows its slot's content, so that a screen reader reads the values; 1 to 5 (with or
// without Shift, so on AZERTY keyboards too), or the arrows and Enter, choose; Escape closes
// the menu and changes nothing. Neither chord empties the result line by itself.
namespace velmora {

struct MemoryArea;
struct MemoryNeighbours;
struct WindowContext;

// Each opens its menu under the formula box's cursor and returns at once; the choice acts
// later, as the matching button does. When no entry could be chosen (there is no result to
// save, or no slot is filled) no menu opens and the screen reader is told why.
void open_save_menu(MemoryArea& memory, MemoryNeighbours neighbours, WindowContext& context);
void open_recall_menu(MemoryArea& memory, MemoryNeighbours neighbours, WindowContext& context);

// The slot, 1 to 5, a key chooses in a memory menu: the digits of the main row and of the
// keypad, and the unshifted keys of the French AZERTY row, whose digits need Shift.
std::optional<int> slot_for_key(const QKeyEvent& key);

}  // namespace velmora
