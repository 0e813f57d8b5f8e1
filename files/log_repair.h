#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace velmora {

// A log record is appended in one write, yet a program killed during that write leaves the
// first part of it. These procedures keep the log to whole records; they run with the log
// locked (working_file_lock.h), so no other program is appending meanwhile.

// Whether the log at `log_path` may end with a torn record: a note of an unfinished append
// lies beside it. Cheap, and safe without the lock.
bool may_end_with_torn_record(const QString& log_path);

// Cuts a torn record away, back to where its noted append started. Nothing else is cut: a
// log that ends without a line break and without a note was last saved by the user's
// editor, and its last line is the user's. `log` is open for writing. False when the log or
// the note could not be changed.
bool cut_torn_record(QFile& log);

// Whether the log, open for writing, is empty or ends with a line break, so that a record
// appended now starts a line of its own.
bool ends_with_line_break(QFile& log);

// Before `record` is appended at offset `start`, its start and length are noted beside the
// log, since a killed program may leave any part of it, even a part that ends with one of
// its own line breaks. Returns whether a note was written (none in a folder that takes no
// new file).
bool note_append(const QString& log_path, qint64 start, const QByteArray& record);

// After the append has ended, whole or cut back: the note is removed.
void forget_append(const QString& log_path);

}  // namespace velmora
