#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

namespace velmora {

// A log record is appended in one write, yet a program killed during that write leaves the
// first part of it. These procedures keep the log to whole records; they run with the log
// locked (working_file_lock.h), so no other program is appending or using the note
// meanwhile.
//
// The note beside the log ("JOURNALISATION.TXT.append") tells of the append in progress:
// empty while none is, it holds the record's start, length and first bytes during one. It
// stays in the folder, so that a record costs no file made and removed.

// Whether the log at `log_path` may end with a torn record: the note beside it is not
// empty, or the log ends with a NUL byte. Cheap, and safe without the lock.
bool may_end_with_torn_record(const QString& log_path);

// The name of the note beside the log at `log_path`.
QString append_note_path(const QString& log_path);

// Opens the note beside the log at `log_path` (the file opened) into `note`, for reading and
// writing. A missing note is made with the access of make_shared_file (file_owner.h), so that
// whoever may write the log may write the note; one this program cannot write (another user's) is
// made anew. False when there can be no note (a folder that takes no new file).
bool open_append_note(const QString& log_path, QFile& note);

// Cuts away the run of NUL bytes that ends the log, open for reading and writing: the
// blocks of records whose length reached the disk before their bytes did, when the power
// was cut. No record holds a NUL byte, and NUL bytes followed by anything else are the
// user's and stay. Needs no note, since a note is not forced to the disk. False when the
// log could not be cut.
bool cut_unwritten_tail(QFile& log);

// Cuts a torn record away, back to where its noted append started, and empties the note,
// just opened.
// The log is cut only when it ends inside the noted record and the bytes from the noted
// start are that record's beginning: whatever else follows the start (lines the user added
// or changed in the editor since) is the user's and stays. A log that ends without a line
// break and without a note was last saved by the user's editor, and its last line is the
// user's. `log` is open for reading and writing. False when the log could not be cut.
bool cut_torn_record(QFile& log, QFile& note);

// Whether the log, open for reading and `size` bytes long, is empty or ends with a line
// break, so that a record appended now starts a line of its own.
bool ends_with_line_break(QFile& log, qint64 size);

// Before `record` is appended at offset `start`, its start, its length and its first bytes
// (all of them for any record shorter than 64 KiB) are noted, since a killed program may
// leave any part of it, even a part that ends with one of its own line breaks. Returns
// whether the note was written.
bool note_append(QFile& note, qint64 start, const QByteArray& record);

// As note_append, over a note that may still tell of an append that ended, `noted_size`
// bytes long: a batch leaves the note of each record until its next one or its end, since
// emptying a file costs more than all the rest of a record. A note of an append that ended
// cuts nothing (cut_torn_record). Returns the note's size, or nullopt when it could not be
// written, the note then emptied.
std::optional<qint64> note_next_append(QFile& note, qint64 noted_size, qint64 start,
                                       const QByteArray& record);

// After the append has ended, whole or cut back: the note is emptied.
void forget_append(QFile& note);

}  // namespace velmora
