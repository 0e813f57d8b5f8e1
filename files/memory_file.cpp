/*
 * Keeps numbers in a text file where the line number is the slot number, counted from 1. Readers
 * decode the whole file into numbered non-blank lines, from which come either the fixed set of
 * slots or the variables named RM1, RM2 and so on. Writers replace the whole file while holding
 * its lock, even to change one line. Nothing is cached between calls, so a recall reads the file
 * again. A save needs the file to exist already, which is why prepare_memory_slots creates a
 * missing one.
 */
#include "files/memory_file.h"

#include "engine/formula_language.h"
#include "engine/number_text.h"
#include "files/file_messages.h"
#include "files/text_lines.h"
#include "files/working_file_lock.h"
#include "files/working_file_replacement.h"

#include <QFileInfo>

namespace velmora {
namespace {

bool is_slot(int slot) {
    return slot >= 1 && slot <= memory_slot_count;
}

std::unexpected<Failure> busy_memory_file() {
    return fail(FailureKind::memory, messages::cannot_write_file(memory_file_name));
}

// Line `slot` of the memory file becomes `text`, the other lines kept; returns `text`.
Expected<QString> write_slot(const QDir& directory, int slot, const QString& text) {
    // Runs under the lock taken by save_to_memory; without it, a line saved elsewhere after this
    // read would be lost in the replacement.
    auto bytes = read_working_file(directory, memory_file_name, FailureKind::memory);
    if (!bytes) return std::unexpected(bytes.error());
    if (!*bytes) return fail(FailureKind::memory, messages::cannot_read_file(memory_file_name));

    // The other lines are kept byte for byte; only their line ends become the platform's.
    const QByteArray line_break = platform_line_break().toUtf8();
    QByteArray content;
    content.reserve((*bytes)->size() + text.size() + memory_slot_count * line_break.size());
    int number = 0;
    auto append_line = [&](QByteArrayView line) {
        ++number;
        content.append(number == slot ? QByteArrayView(text.toUtf8()) : line).append(line_break);
    };
    for_each_line(QByteArrayView(**bytes), append_line);
    while (number < memory_slot_count) append_line(QByteArrayView());

    if (auto written =
            replace_working_file(directory, memory_file_name, content, FailureKind::memory);
        !written)
        return std::unexpected(written.error());
    return text;
}

}  // namespace

MemoryReading read_memory_lines(QByteArrayView bytes) {
    const DecodedText decoded = decode_utf8(bytes);
    MemoryReading reading{{}, decoded.valid};
    int number = 0;
    for_each_line(QStringView(decoded.text), [&](QStringView line) {
        ++number;
        const QStringView trimmed = line.trimmed();
        if (!trimmed.isEmpty()) reading.filled_lines.push_back({number, trimmed.toString()});
    });
    return reading;
}

MemorySlots slots_of(const MemoryReading& reading) {
    MemorySlots memory_slots;
    // Lines beyond the last slot are skipped here, which also keeps the index in range.
    for (const MemoryLine& line : reading.filled_lines)
        if (is_slot(line.number)) memory_slots[line.number - 1] = line.text;
    return memory_slots;
}

std::vector<MemoryVariable> memory_variables(const MemoryReading& reading) {
    std::vector<MemoryVariable> variables;
    variables.reserve(reading.filled_lines.size());
    for (const MemoryLine& line : reading.filled_lines) {
        QString value = line.text;
        value.replace(u',', u'.');
        variables.push_back(
            {QStringLiteral("RM") + QString::number(line.number), std::move(value)});
    }
    return variables;
}

MemorySlots prepare_memory_slots(const QDir& directory) {
    MemorySlots memory_slots;
    auto bytes = read_working_file(directory, memory_file_name, FailureKind::memory);
    if (!bytes) return memory_slots;
    if (!*bytes) {
        // Made empty for the next save, as a save makes it; when that fails the slots are
        // empty all the same.
        static_cast<void>(while_locked(directory, memory_file_name, busy_memory_file(), [&] {
            // Looked up again under the lock, since another program may have created the file and
            // saved to it after the read above; replacing it then would erase that value.
            const bool still_missing = !QFileInfo::exists(directory.filePath(memory_file_name));
            return still_missing
                       ? replace_working_file(directory, memory_file_name, {}, FailureKind::memory)
                       : Expected<void>();
        }));
        return memory_slots;
    }
    return slots_of(read_memory_lines(**bytes));
}

Expected<QString> save_to_memory(const QDir& directory, int slot, const Number& value) {
    if (!is_slot(slot)) return fail(FailureKind::memory, messages::no_memory_slot(slot));
    // Converted before locking, so a number that cannot be written leaves the file untouched.
    auto text = canonical_text(value);
    if (!text) return text;
    // Locked from the reading to the writing, so that a save of another window or program
    // in the same folder is never overwritten with the lines read before it.
    return while_locked(directory, memory_file_name, busy_memory_file(),
                        [&] { return write_slot(directory, slot, *text); });
}

std::optional<QString> recall_from_memory(const QDir& directory, int slot) {
    if (!is_slot(slot)) return std::nullopt;
    auto bytes = read_working_file(directory, memory_file_name, FailureKind::memory);
    if (!bytes || !*bytes) return std::nullopt;
    return slots_of(read_memory_lines(**bytes))[slot - 1];
}

// Works without reading the old content, so lines beyond the last slot disappear as well.
Expected<void> clear_memory(const QDir& directory) {
    return while_locked(directory, memory_file_name, busy_memory_file(), [&] {
        return replace_working_file(directory, memory_file_name,
                                    platform_line_break().repeated(memory_slot_count).toUtf8(),
                                    FailureKind::memory);
    });
}

}  // namespace velmora
