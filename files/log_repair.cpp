#include "files/log_repair.h"

#include <QFileInfo>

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

}  // namespace

bool may_end_with_torn_record(const QString& log_path) {
    return QFileInfo::exists(append_note_path(log_path));
}

// When the log ends inside the noted record, it is cut back to the record's start. A log
// that ends at or past the record's end holds it whole, and is kept.
bool cut_torn_record(QFile& log) {
    const QString note_path = append_note_path(log.fileName());
    if (!QFileInfo::exists(note_path)) return true;
    if (const std::optional<AppendNote> note = read_append_note(note_path)) {
        const qint64 size = log.size();
        if (note->start < size && size < note->start + note->length && !log.resize(note->start))
            return false;
    }
    return QFile::remove(note_path);
}

bool ends_with_line_break(QFile& log) {
    const qint64 size = log.size();
    if (size == 0) return true;
    QFile reader(log.fileName());
    char last = 0;
    return reader.open(QIODevice::ReadOnly) && reader.seek(size - 1) && reader.getChar(&last) &&
           is_line_break(last);
}

bool note_append(const QString& log_path, qint64 start, const QByteArray& record) {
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
