#pragma once

#include "files/memory_file.h"

#include <QString>

#include <vector>

namespace velmora {

// What the memory area and its menus show: each slot's value as MEMOIRE.TXT last gave it,
// and whether there is a result M1 to M5 may save. The buttons and labels are drawn from it,
// never read back.
struct MemoryContents {
    MemorySlots values;
    bool result_to_save = false;
};

// The slot's value, 1 to 5, or "(Vide)".
QString shown_value(const MemoryContents& contents, int slot);

struct MemoryMenuEntry {
    QString text;
    bool enabled = false;
};

// The Ctrl+M menu: one entry a slot with its value, all enabled; no entry at all when there
// is no result to save, so that no menu opens.
std::vector<MemoryMenuEntry> save_menu_entries(const MemoryContents& contents);

// The Ctrl+R menu: one entry a slot with its value, the empty ones disabled; no entry at all
// when no slot is filled.
std::vector<MemoryMenuEntry> recall_menu_entries(const MemoryContents& contents);

}  // namespace velmora
