#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace velmora {

// A log record is appended in one write, yet a program killed during that write leaves the
// first part of it. These procedures keep the log to whole records; they run with the log
// locked (working_file_lock.h), so no other program is appending meanwhile.

// Whether the log at `log_path` may end with a torn record: it does not end with a line
// break, or a note of an unfinished append lies beside it. Cheap, and safe without the lock.
bool may_end_with_torn_record(const QString& log_path);

// Cuts a torn record away: back to where a noted append started, or else, since a torn
// single-line record is all that leaves a log without a line break at its end, back to its
// last line break. `log` is open for writing. False when the log or the note could not be
// changed; a log that cannot be read is left as it is.
bool cut_torn_record(QFile& log);

// Before `record` is appended at offset `start`: a record holding line breaks of its own
// cannot be cut back by its line breaks alone, so its start and length are noted beside the
// log. Returns whether a note was written (none for a single-line record, nor in a folder
// that takes no new file).
bool note_append(const QString& log_path, qint64 start, const QByteArray& record);

// After the append has ended, whole or cut back: the note is removed.
void forget_append(const QString& log_path);

}  // namespace velmora
