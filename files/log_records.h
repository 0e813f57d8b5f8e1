#pragma once

#include "engine/failure.h"
#include "engine/number.h"
#include "files/file_stamp.h"

#include <QByteArrayView>
#include <QDir>
#include <QString>
#include <QStringView>

#include <chrono>
#include <optional>
#include <vector>

namespace velmora {

// One calculation of the log: "formula = value", the formula as the pipeline records it
// (decimal points, its own line breaks), the value with a decimal comma. A record whose
// formula was typed over several lines spans as many lines of the file.
struct LogRecord {
    QString formula;  // lines joined by "\n"
    QString value;    // "3,0", "-4", "1e-05"
    friend bool operator==(const LogRecord&, const LogRecord&) = default;
};

// The record of `typed_formula` (trimmed, decimal points, lines ended as for_each_line
// reads them) computed to `value`. Fails only for a whole number too long to be written.
Expected<LogRecord> log_record_of(QStringView typed_formula, const Number& value);

// "formula = value", the formula's lines joined by "\n".
QString record_text(const LogRecord& record);

// How much of the log's end the history reads, whatever the log's size: the records of the
// last `bytes`, at most `records` of them, newest kept.
struct LogReadBounds {
    qint64 bytes = 2 * 1024 * 1024;
    qsizetype records = 10'000;
};

// The records in `tail`, the last bytes of a log, oldest first, at most `most_records` of
// the newest. `from_start`: `tail` is the whole log; otherwise it starts inside the log, and
// neither its first line (which may be cut) nor the first record after it (which may have
// lost its first lines) is taken.
// `may_be_torn`: the log may end inside a record being appended (log_repair.h), so a last
// line without a line break is not taken. Lines that do not read as records are skipped: a
// NUL byte, bytes invalid in the platform's default encoding, a line with " = " not
// followed by a value; a line without " = " is the start of the formula of the record that
// follows it, and is skipped when no record follows. A byte-order mark that an editor put
// at the log's start is skipped.
std::vector<LogRecord> read_log_records(QByteArrayView tail, bool from_start, bool may_be_torn,
                                        qsizetype most_records);

// The last records of the log in `directory`, oldest first: at most the last bounds.bytes
// are read, from the end, whatever the log's size. A missing log has none. A log that
// cannot be read (not a regular file, refused) is a failure of kind log.
Expected<std::vector<LogRecord>> read_last_log_records(const QDir& directory,
                                                       LogReadBounds bounds = {});

// The log's last records as last read, with what tells whether the log changed since.
struct KeptLogRecords {
    std::optional<FileStamp> stamp;  // nullopt: nothing read yet, or read again next time
    std::chrono::system_clock::time_point read_at;
    std::vector<LogRecord> records;
};

// Brings `kept` up to date with the log: read again unless one status query gives the
// stamp of the version kept, and that stamp is trusted (kept_file.h). True when they were
// read again. A log that cannot be read leaves no records kept, and is read again next
// time.
Expected<bool> refresh_log_records(const QDir& directory, KeptLogRecords& kept,
                                   LogReadBounds bounds = {});

}  // namespace velmora
