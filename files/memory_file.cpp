#include "files/memory_file.h"

#include "engine/messages.h"
#include "engine/number_text.h"
#include "files/text_lines.h"

#include <QFile>
#include <QSaveFile>

namespace velmora {
namespace {

bool is_slot(int slot) {
    return slot >= 1 && slot <= memory_slot_count;
}

// The text of MEMOIRE.TXT as it is now: nullopt when it is missing or cannot be read.
// Slots hold numbers, so a stray invalid byte only shows as U+FFFD.
std::optional<QString> read_memory_text(const QDir& directory) {
    auto bytes = read_working_file(directory, memory_file_name, FailureKind::memory);
    if (!bytes || !*bytes) return std::nullopt;
    return decode_utf8(**bytes).text;
}

// Replaces MEMOIRE.TXT as a whole: a failed write leaves the former file in place.
Expected<void> replace_memory_file(const QDir& directory, const QByteArray& content) {
    QSaveFile file(directory.filePath(memory_file_name));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        return fail(FailureKind::memory, messages::cannot_write_file(memory_file_name));
    return {};
}

}  // namespace

MemorySlots initialize_memory_buttons(const QDir& directory) {
    MemorySlots memory_slots;
    auto bytes = read_working_file(directory, memory_file_name, FailureKind::memory);
    if (!bytes) return memory_slots;
    if (!*bytes) {
        // Created empty for the next save; when that fails the slots are empty all the same.
        QFile created(directory.filePath(memory_file_name));
        static_cast<void>(created.open(QIODevice::WriteOnly | QIODevice::Append));
        return memory_slots;
    }
    const DecodedText decoded = decode_utf8(**bytes);
    const QList<QStringView> lines = split_lines(decoded.text);
    for (int i = 0; i < memory_slot_count && i < lines.size(); ++i) {
        const QStringView trimmed = lines[i].trimmed();
        if (!trimmed.isEmpty()) memory_slots[i] = trimmed.toString();
    }
    return memory_slots;
}

Expected<QString> save_to_memory(const QDir& directory, int slot, const Number& value) {
    if (!is_slot(slot)) return fail(FailureKind::memory, messages::no_memory_slot(slot));
    auto text = canonical_text(value);
    if (!text) return text;
    auto bytes = read_working_file(directory, memory_file_name, FailureKind::memory);
    if (!bytes) return std::unexpected(bytes.error());
    if (!*bytes) return fail(FailureKind::memory, messages::cannot_read_file(memory_file_name));

    // The other lines are kept byte for byte; only their line ends become the platform's.
    QList<QByteArrayView> lines = split_lines(**bytes);
    while (lines.size() < memory_slot_count) lines.append(QByteArrayView());
    const QByteArray saved = text->toUtf8();
    lines[slot - 1] = saved;
    const QByteArray line_break = platform_line_break().toUtf8();
    QByteArray content;
    for (QByteArrayView line : lines) content.append(line).append(line_break);

    if (auto written = replace_memory_file(directory, content); !written)
        return std::unexpected(written.error());
    return text;
}

std::optional<QString> recall_from_memory(const QDir& directory, int slot) {
    if (!is_slot(slot)) return std::nullopt;
    const std::optional<QString> text = read_memory_text(directory);
    if (!text) return std::nullopt;
    const QList<QStringView> lines = split_lines(*text);
    if (lines.size() < slot) return std::nullopt;
    const QStringView trimmed = lines[slot - 1].trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed.toString();
}

Expected<void> clear_memory(const QDir& directory) {
    return replace_memory_file(directory,
                               platform_line_break().repeated(memory_slot_count).toUtf8());
}

}  // namespace velmora
