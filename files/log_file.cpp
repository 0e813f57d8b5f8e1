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

// The log opened as `mode` and locked, or a failure. Something other than a regular file is
// refused before opening, so a pipe named like the log never blocks. The log is locked
// through its own opening: it is changed in place, never replaced.
Expected<void> open_locked_log(QFile& file, QIODevice::OpenMode mode) {
    const QFileInfo info(file.fileName());
    if ((!info.isFile() && info.exists()) || !file.open(mode) || !lock_open_file(file))
        return log_failure();
    return {};
}

// Appends the record in one unbuffered write after cutting a torn record away. A write cut
// short (full disk, file size limit) is cut away again, so nothing half stays. A last line
// the user saved without a line break is kept and ended, so the record starts a line. The
// record is not forced to the disk, which would cost more than all the rest: a power cut
// may lose the last records, and at worst leave the last one torn on a line of its own.
Expected<void> append_record(const QDir& directory, QByteArray bytes) {
    QFile file(directory.filePath(log_file_name));
    if (auto opened = open_locked_log(file, QIODevice::ReadWrite | QIODevice::Unbuffered); !opened)
        return opened;
    // Without a note (a folder that takes no new file) the record is appended all the same.
    QFile note;
    const bool noting = open_append_note(file, note);
    if (noting && !cut_torn_record(file, note)) return log_failure();
    const qint64 former_size = file.size();
    if (!ends_with_line_break(file, former_size)) bytes.prepend(platform_line_break().toLatin1());
    // Placed after the lock is held: records of others may have come since the opening.
    if (file.pos() != former_size && !file.seek(former_size)) return log_failure();
    const bool noted = noting && note_append(note, former_size, bytes);
    const bool written = file.write(bytes) == bytes.size();
    if (!written) file.resize(former_size);
    if (noted) forget_append(note);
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
    return append_record(directory, *encoded);
}

Expected<void> heal_log(const QDir& directory) {
    // Checked first without the lock, so that a sound log costs no lock at start-up.
    if (!may_end_with_torn_record(directory.filePath(log_file_name))) return {};
    QFile file(directory.filePath(log_file_name));
    if (!QFileInfo(file.fileName()).isFile()) return {};
    if (auto opened = open_locked_log(file, QIODevice::ReadWrite | QIODevice::ExistingOnly);
        !opened)
        return opened;
    QFile note;
    if (open_append_note(file, note) && !cut_torn_record(file, note)) return log_failure();
    return {};
}

Expected<void> clear_log(const QDir& directory) {
    // Opened without cutting, since the log is cut only once locked.
    QFile file(directory.filePath(log_file_name));
    if (auto opened = open_locked_log(file, QIODevice::ReadWrite); !opened) return opened;
    if (!file.resize(0)) return log_failure();
    // A note of a torn record has nothing left to cut.
    QFile note;
    if (may_end_with_torn_record(file.fileName()) && open_append_note(file, note))
        forget_append(note);
    return {};
}

bool log_exists(const QDir& directory) {
    return QFileInfo::exists(directory.filePath(log_file_name));
}

}  // namespace velmora
