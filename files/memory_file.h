#pragma once

#include "engine/failure.h"
#include "engine/number.h"

#include <QByteArrayView>
#include <QDir>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace velmora {

inline const QString memory_file_name = QStringLiteral("MEMOIRE.TXT");
inline constexpr int memory_slot_count = 5;

// The trimmed text of each slot, nullopt for an empty one.
using MemorySlots = std::array<std::optional<QString>, memory_slot_count>;

// A filled line of MEMOIRE.TXT: its number, counting every line from 1, and its trimmed text.
struct MemoryLine {
    int number;
    QString text;
};

// What one reading of the bytes of MEMOIRE.TXT holds: each filled line, past the fifth too.
struct MemoryReading {
    std::vector<MemoryLine> filled_lines;
    bool valid_utf8;  // false: invalid sequences were read as U+FFFD
};

// The only parser of MEMOIRE.TXT: lines end at LF, CR LF or a lone CR, a byte-order mark at
// the start is skipped, blanks around a line (no-break spaces too) are not part of it.
//   "1\n\n 3 \n" -> {1, "1"}, {3, "3"}
MemoryReading read_memory_lines(QByteArrayView bytes);

// The slots the window shows: lines 1 to 5. Slots hold numbers, so a stray invalid byte
// only shows as U+FFFD; lines past the fifth are no slot.
MemorySlots slots_of(const MemoryReading& reading);

// The memory variables an evaluation sees: "RM" and the line's number for every filled
// line, the sixth and later too (RM6...), valued with its text, a decimal comma read as a
// point.
struct MemoryVariable {
    QString name;
    QString value_text;
};
std::vector<MemoryVariable> memory_variables(const MemoryReading& reading);

// Start-up reading: creates an empty MEMOIRE.TXT when missing. A file that can neither be
// read nor created gives five empty slots.
MemorySlots prepare_memory_slots(const QDir& directory);

// Button Mn (slot 1..5): line n becomes the canonical text of `value`, other lines kept,
// the file replaced atomically. Returns the slot's new text; on failure nothing changed.
Expected<QString> save_to_memory(const QDir& directory, int slot, const Number& value);

// Button RMn: the trimmed line n of the file as it is now, or nothing.
std::optional<QString> recall_from_memory(const QDir& directory, int slot);

// "RAZ M": five empty lines. On failure the file is unchanged.
Expected<void> clear_memory(const QDir& directory);

}  // namespace velmora
