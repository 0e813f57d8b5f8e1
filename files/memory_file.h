#pragma once

#include "engine/failure.h"
#include "engine/number.h"

#include <QDir>
#include <QString>

#include <array>
#include <optional>

namespace velmora {

inline const QString memory_file_name = QStringLiteral("MEMOIRE.TXT");
inline constexpr int memory_slot_count = 5;

// The trimmed text of each slot, nullopt for an empty one.
using MemorySlots = std::array<std::optional<QString>, memory_slot_count>;

// Start-up reading: creates an empty MEMOIRE.TXT when missing. A file that can neither be
// read nor created gives five empty slots.
MemorySlots initialize_memory_buttons(const QDir& directory);

// Button Mn (slot 1..5): line n becomes the canonical text of `value`, other lines kept,
// the file replaced atomically. Returns the slot's new text; on failure nothing changed.
Expected<QString> save_to_memory(const QDir& directory, int slot, const Number& value);

// Button RMn: the trimmed line n of the file as it is now, or nothing.
std::optional<QString> recall_from_memory(const QDir& directory, int slot);

// "RAZ M": five empty lines. On failure the file is unchanged.
Expected<void> clear_memory(const QDir& directory);

}  // namespace velmora
