#include "files/log_file.h"

#include "engine/messages.h"
#include "engine/number_text.h"
#include "files/default_encoding.h"
#include "files/log_repair.h"
#include "files/text_lines.h"
#include "files/working_file_lock.h"

#include <QFile>
#include <QFileInfo>

namespace velmora {
namespace {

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

// Appends the record in one unbuffered write after cutting a torn record away. A write cut
// short (full disk, file size limit) is cut away again, so nothing half stays. A last line
// the user saved without a line break is kept and ended, so the record starts a line.
Expected<void> append_record(const QDir& directory, QByteArray bytes) {
    QFile file(directory.filePath(log_file_name));
    if (auto opened =
            open_log(file, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
        !opened)
        return opened;
    if (!cut_torn_record(file)) return log_failure();
    if (!ends_with_line_break(file)) bytes.prepend(platform_line_break().toLatin1());
    const qint64 former_size = file.size();
    const bool noted = note_append(file.fileName(), former_size, bytes);
    const bool written = file.write(bytes) == bytes.size();
    if (!written) file.resize(former_size);
    if (noted) forget_append(file.fileName());
    if (!written) return log_failure();
    return {};
}

}  // namespace

Expected<void> log_calculation(const QDir& directory, QStringView typed_formula,
                               const Number& value) {
    auto value_text = canonical_text(value);
    if (!value_text) return std::unexpected(value_text.error());
    // A formula typed over several lines keeps its breaks, written as the platform's.
    const QString record = with_platform_line_breaks(typed_formula) + QStringLiteral(" = ") +
                           value_text->replace(u'.', u',') + platform_line_break();
    const std::optional<QByteArray> encoded = encode_in_default_encoding(record);
    if (!encoded) return fail(FailureKind::log, messages::log_encoding(log_file_name));
    const QByteArray& bytes = *encoded;

    // Locked, so that records of other programs neither interleave with this one nor get
    // cut by its repairs.
    return while_locked(directory, log_file_name, log_failure(),
                        [&] { return append_record(directory, bytes); });
}

Expected<void> heal_log(const QDir& directory) {
    // Checked first without the lock, so that a sound log costs no lock at start-up.
    if (!may_end_with_torn_record(directory.filePath(log_file_name))) return {};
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
        forget_append(file.fileName());
        return open_log(file, QIODevice::WriteOnly | QIODevice::Truncate);
    });
}

}  // namespace velmora
