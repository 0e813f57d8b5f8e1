#include "files/log_repair.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace velmora {
namespace {

QString append_note_path(const QString& log_path) {
    return log_path + QStringLiteral(".append");
}

bool is_line_break(char byte) {
    return byte == '\n' || byte == '\r';
}

struct AppendNote {
    qint64 start = 0;
    qint64 length = 0;
};

// The note's text is "start length\n", both in decimal.
std::optional<AppendNote> read_append_note(const QString& note_path) {
    QFile note(note_path);
    if (!note.open(QIODevice::ReadOnly)) return std::nullopt;
    const QList<QByteArray> fields = note.read(64).trimmed().split(' ');
    if (fields.size() != 2) return std::nullopt;
    bool start_ok = false;
    bool length_ok = false;
    const AppendNote read{fields[0].toLongLong(&start_ok), fields[1].toLongLong(&length_ok)};
    if (!start_ok || !length_ok || read.start < 0 || read.length < 0) return std::nullopt;
    return read;
}

// Where the last whole record of the log ends: after its last line break, or at 0. Read
// backwards a block at a time, so a long torn record costs no more memory than a block;
// nullopt when the log cannot be read.
std::optional<qint64> end_of_whole_records(const QString& log_path) {
    constexpr qint64 block_size = 64 * 1024;
    QFile reader(log_path);
    if (!reader.open(QIODevice::ReadOnly)) return std::nullopt;
    qint64 end = reader.size();
    while (end > 0) {
        const qint64 start = std::max<qint64>(0, end - block_size);
        if (!reader.seek(start)) return std::nullopt;
        const QByteArray block = reader.read(end - start);
        if (block.size() != end - start) return std::nullopt;
        for (qsizetype i = block.size(); i > 0; --i)
            if (is_line_break(block[i - 1])) return start + i;
        end = start;
    }
    return 0;
}

// The note of an append a killed program left unfinished: when the log ends inside the
// noted record, it is cut back to the record's start. A log that ends past the record was
// written on since, and is left to the line break rule.
bool cut_noted_record(QFile& log) {
    const QString note_path = append_note_path(log.fileName());
    if (!QFileInfo::exists(note_path)) return true;
    if (const std::optional<AppendNote> note = read_append_note(note_path)) {
        const qint64 size = log.size();
        if (note->start < size && size < note->start + note->length && !log.resize(note->start))
            return false;
    }
    return QFile::remove(note_path);
}

}  // namespace

bool may_end_with_torn_record(const QString& log_path) {
    if (QFileInfo::exists(append_note_path(log_path))) return true;
    QFile reader(log_path);
    if (!QFileInfo(log_path).isFile() || !reader.open(QIODevice::ReadOnly) || reader.size() == 0)
        return false;
    char last = 0;
    return reader.seek(reader.size() - 1) && reader.getChar(&last) && !is_line_break(last);
}

bool cut_torn_record(QFile& log) {
    if (!cut_noted_record(log)) return false;
    const std::optional<qint64> whole = end_of_whole_records(log.fileName());
    return !whole || *whole >= log.size() || log.resize(*whole);
}

bool note_append(const QString& log_path, qint64 start, const QByteArray& record) {
    QByteArrayView body(record);
    while (!body.isEmpty() && is_line_break(body.back())) body.chop(1);
    if (std::none_of(body.begin(), body.end(), is_line_break)) return false;
    QFile note(append_note_path(log_path));
    const QByteArray text =
        QByteArray::number(start) + ' ' + QByteArray::number(record.size()) + '\n';
    if (!note.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    if (note.write(text) == text.size() && note.flush()) return true;
    note.close();
    note.remove();
    return false;
}

void forget_append(const QString& log_path) {
    QFile::remove(append_note_path(log_path));
}

}  // namespace velmora
