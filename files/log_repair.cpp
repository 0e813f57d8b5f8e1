#include "files/log_repair.h"

#include "files/file_at_offset.h"
#include "files/file_owner.h"
#include "files/followed_links.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace velmora {
namespace {

// The most of a record's bytes a note keeps: whole for every record of a formula typed by
// hand, while a note for a record of megabytes stays small.
constexpr qint64 noted_bytes = 64 * 1024;

bool is_line_break(char byte) {
    return byte == '\n' || byte == '\r';
}

struct AppendNote {
    qint64 start = 0;
    qint64 length = 0;
    QByteArray beginning;  // the record's first bytes, at most noted_bytes
};

// The note's text, read from its start; nullopt when it is empty, as it is between appends.
std::optional<QByteArray> read_note(QFile& note) {
    QByteArray text = note.read(noted_bytes + 64);
    if (text.isEmpty()) return std::nullopt;
    return text;
}

// The note's text is "start length\n", both in decimal, followed by the record's beginning.
std::optional<AppendNote> parse_append_note(const QByteArray& text) {
    const qsizetype header_end = text.indexOf('\n');
    if (header_end < 0) return std::nullopt;
    const QList<QByteArray> fields = text.first(header_end).split(' ');
    if (fields.size() != 2) return std::nullopt;
    bool start_ok = false;
    bool length_ok = false;
    AppendNote read{fields[0].toLongLong(&start_ok), fields[1].toLongLong(&length_ok),
                    text.sliced(header_end + 1)};
    if (!start_ok || !length_ok || read.start < 0 || read.length <= 0 ||
        read.beginning.size() != std::min(read.length, noted_bytes))
        return std::nullopt;
    return read;
}

// Whether the log ends inside the noted record with that record's first bytes: all of them
// up to the end when the note holds them, else as many as it holds.
bool ends_inside_the_noted_record(QFile& log, const AppendNote& note) {
    const qint64 size = log.size();
    if (size <= note.start || size >= note.start + note.length) return false;
    const qint64 compared = std::min(size - note.start, qint64(note.beginning.size()));
    return log.seek(note.start) && log.read(compared) == note.beginning.first(compared);
}

}  // namespace

QString append_note_path(const QString& log_path) {
    return log_path + QStringLiteral(".append");
}

bool may_end_with_torn_record(const QString& log_path) {
    if (QFileInfo(append_note_path(log_path)).size() > 0) return true;
    QFile log(log_path);
    char last = 1;
    return QFileInfo(log_path).isFile() && log.open(QIODevice::ReadOnly | QIODevice::Unbuffered) &&
           log.size() > 0 && log.seek(log.size() - 1) && log.getChar(&last) && last == '\0';
}

bool open_append_note(const QString& log_path, QFile& note) {
    const QString path = append_note_path(log_path);
    constexpr QIODevice::OpenMode mode = QIODevice::ReadWrite | QIODevice::Unbuffered;
    // Never through a link, nor a pipe named like the note, which would block its reading.
    if (open_without_following(note, path, mode)) return true;
    // Every use of the note holds the log's lock, so it may be replaced here: a link in its
    // place is removed, not its target, and the note made anew without following one.
    QFile::remove(path);
    return make_shared_file(path) && open_without_following(note, path, mode);
}

bool cut_unwritten_tail(QFile& log) {
    qint64 end = log.size();
    char last = 0;
    if (end == 0 || (log.seek(end - 1) && log.getChar(&last) && last != '\0')) return true;
    // Read backwards in blocks, since the run may be as long as a long record.
    constexpr qint64 block_bytes = 64 * 1024;
    while (end > 0) {
        const qint64 start = std::max<qint64>(0, end - block_bytes);
        if (!log.seek(start)) return false;
        const QByteArray block = log.read(end - start);
        if (block.size() != end - start) return false;
        const auto last_written =
            std::find_if(block.rbegin(), block.rend(), [](char byte) { return byte != '\0'; });
        if (last_written != block.rend()) {
            end = start + (block.rend() - last_written);
            break;
        }
        end = start;
    }
    return end == log.size() || log.resize(end);
}

bool cut_torn_record(QFile& log, QFile& note) {
    const std::optional<QByteArray> text = read_note(note);
    if (!text) return true;
    if (const std::optional<AppendNote> noted = parse_append_note(*text);
        noted && ends_inside_the_noted_record(log, *noted) && !log.resize(noted->start))
        return false;
    forget_append(note);
    return true;
}

bool ends_with_line_break(QFile& log, qint64 size) {
    if (size == 0) return true;
    char last = 0;
    return log.seek(size - 1) && log.getChar(&last) && is_line_break(last);
}

bool note_append(QFile& note, qint64 start, const QByteArray& record) {
    return note_next_append(note, 0, start, record).has_value();
}

std::optional<qint64> note_next_append(QFile& note, qint64 noted_size, qint64 start,
                                       const QByteArray& record) {
    const QByteArray text = QByteArray::number(start) + ' ' + QByteArray::number(record.size()) +
                            '\n' + record.first(std::min(qint64(record.size()), noted_bytes));
    // Written over the former note from its start, then cut to its own length: a note cut
    // short or followed by the former one's end reads as no note, before the record is
    // appended.
    if (write_at(note, 0, text) && (noted_size <= text.size() || cut_to(note, text.size())))
        return text.size();
    forget_append(note);
    return std::nullopt;
}

void forget_append(QFile& note) {
    cut_to(note, 0);
}

}  // namespace velmora
