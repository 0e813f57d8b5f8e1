#include "files/log_file.h"

#include "engine/messages.h"
#include "engine/number_text.h"
#include "files/text_lines.h"
#include "files/working_file_lock.h"

#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include <algorithm>
#include <optional>

namespace velmora {
namespace {

// The log is written in the platform's default encoding, which is UTF-8 except on Windows.
QStringEncoder log_encoder() {
#ifdef Q_OS_WIN
    return QStringEncoder(QStringConverter::System, QStringConverter::Flag::Stateless);
#else
    return QStringEncoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
#endif
}

std::unexpected<Failure> log_failure() {
    return fail(FailureKind::log, messages::cannot_write_log(log_file_name));
}

// The log file opened as `mode`, or a failure. Something other than a regular file is
// refused before opening, so a pipe named like the log never blocks.
Expected<void> open_log(QFile& file, QIODevice::OpenMode mode) {
    const QFileInfo info(file.fileName());
    if ((info.exists() && !info.isFile()) || !file.open(mode)) return log_failure();
    return {};
}

// Where the last whole record of the log ends: after its last line break, or at 0. Read
// backwards a block at a time, so a long torn record costs no more memory than a block;
// nullopt when the log cannot be read.
std::optional<qint64> end_of_whole_records(const QString& path) {
    constexpr qint64 block_size = 64 * 1024;
    QFile reader(path);
    if (!reader.open(QIODevice::ReadOnly)) return std::nullopt;
    qint64 end = reader.size();
    while (end > 0) {
        const qint64 start = std::max<qint64>(0, end - block_size);
        if (!reader.seek(start)) return std::nullopt;
        const QByteArray block = reader.read(end - start);
        if (block.size() != end - start) return std::nullopt;
        for (qsizetype i = block.size(); i > 0; --i)
            if (block[i - 1] == '\n' || block[i - 1] == '\r') return start + i;
        end = start;
    }
    return 0;
}

// Whether the log at `path` is a regular file that does not end with a line break.
bool ends_inside_a_record(const QString& path) {
    QFile reader(path);
    if (!QFileInfo(path).isFile() || !reader.open(QIODevice::ReadOnly) || reader.size() == 0)
        return false;
    char last = 0;
    return reader.seek(reader.size() - 1) && reader.getChar(&last) && last != '\n' && last != '\r';
}

// Only a program killed while appending leaves a log that does not end with a line break:
// the torn record is cut away, so a reader never sees half a record nor a record merged
// with the next one. A log that cannot be read is left as it is. `file` is open for writing.
bool cut_torn_record(QFile& file) {
    const std::optional<qint64> whole = end_of_whole_records(file.fileName());
    return !whole || *whole >= file.size() || file.resize(*whole);
}

// Appends the record in one unbuffered write after cutting a torn record away. A write cut
// short (full disk, file size limit) is cut away again, so nothing half stays.
Expected<void> append_record(const QDir& directory, const QByteArray& bytes) {
    QFile file(directory.filePath(log_file_name));
    if (auto opened =
            open_log(file, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
        !opened)
        return opened;
    if (!cut_torn_record(file)) return log_failure();
    const qint64 former_size = file.size();
    if (file.write(bytes) != bytes.size()) {
        file.resize(former_size);
        return log_failure();
    }
    return {};
}

}  // namespace

Expected<void> log_calculation(const QDir& directory, QStringView typed_formula,
                               const Number& value) {
    auto value_text = canonical_text(value);
    if (!value_text) return std::unexpected(value_text.error());
    QString record =
        typed_formula.toString() + QStringLiteral(" = ") + value_text->replace(u'.', u',') + u'\n';
#ifdef Q_OS_WIN
    // A formula typed over several lines keeps its breaks, written as the platform's.
    record.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    record.replace(QStringLiteral("\n"), platform_line_break());
#endif
    QStringEncoder encoder = log_encoder();
    const QByteArray bytes = encoder.encode(record);
    if (encoder.hasError()) return fail(FailureKind::log, messages::log_encoding(log_file_name));

    // Locked, so that records of other programs neither interleave with this one nor get
    // cut by its repairs.
    return while_locked(directory, log_file_name, log_failure(),
                        [&] { return append_record(directory, bytes); });
}

Expected<void> heal_log(const QDir& directory) {
    // Checked first without the lock, so that a sound log costs no lock at start-up.
    if (!ends_inside_a_record(directory.filePath(log_file_name))) return {};
    return while_locked(directory, log_file_name, log_failure(), [&]() -> Expected<void> {
        QFile file(directory.filePath(log_file_name));
        if (!QFileInfo(file.fileName()).isFile()) return {};
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly) ||
            !cut_torn_record(file))
            return log_failure();
        return {};
    });
}

Expected<void> clear_log(const QDir& directory) {
    return while_locked(directory, log_file_name, log_failure(), [&] {
        QFile file(directory.filePath(log_file_name));
        return open_log(file, QIODevice::WriteOnly | QIODevice::Truncate);
    });
}

}  // namespace velmora
