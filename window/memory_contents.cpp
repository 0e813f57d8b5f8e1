/*
 * Turns the slot values already in memory into the texts of the labels and the entries of the two
 * menus, without reading a file. Entries are in slot order with none left out, because the menu
 * code takes an entry's position as its slot number.
 */
#include "window/memory_contents.h"

#include "window/window_texts.h"

#include <algorithm>

namespace velmora {

// `slot` is not checked: 1 reads index 0, 5 reads index 4.
QString shown_value(const MemoryContents& contents, int slot) {
    return contents.values[static_cast<std::size_t>(slot - 1)].value_or(window_texts::empty_slot);
}

std::vector<MemoryMenuEntry> save_menu_entries(const MemoryContents& contents) {
    std::vector<MemoryMenuEntry> entries;
    if (!contents.result_to_save) return entries;
    for (int slot = 1; slot <= memory_slot_count; ++slot)
        entries.push_back({window_texts::save_menu_entry(slot, shown_value(contents, slot)), true});
    return entries;
}

std::vector<MemoryMenuEntry> recall_menu_entries(const MemoryContents& contents) {
    std::vector<MemoryMenuEntry> entries;
    const auto filled = [](const std::optional<QString>& value) { return value.has_value(); };
    // One filled slot is enough for the full list: with only slot 2 filled, five entries come back
    // and the second alone is enabled.
    if (std::ranges::none_of(contents.values, filled)) return entries;
    for (int slot = 1; slot <= memory_slot_count; ++slot)
        entries.push_back({window_texts::recall_menu_entry(slot, shown_value(contents, slot)),
                           contents.values[static_cast<std::size_t>(slot - 1)].has_value()});
    return entries;
}

}  // namespace velmora
