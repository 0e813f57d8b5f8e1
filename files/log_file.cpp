#include "files/log_file.h"

#include "files/default_encoding.h"
#include "files/durable_writes.h"
#include "files/file_messages.h"
#include "files/file_owner.h"
#include "files/followed_links.h"
#include "files/log_records.h"
#include "files/log_repair.h"
#include "files/text_lines.h"
#include "files/working_file_lock.h"

#include <QFile>
#include <QFileInfo>

namespace velmora {
namespace {

std::unexpected<Failure> log_failure(const FileFault& fault) {
    return fail(FailureKind::log,
                messages::with_cause(messages::cannot_write_log(log_file_name), fault));
}

std::unexpected<Failure> log_failure() {
    return log_failure(last_system_fault());
}

// The log of `directory` opened into `file` as `mode` and locked, or a failure. The log is
// the file a link of this user's leads to, another user's link refused; it is opened
// without following a link put in its place since, and something other than a regular file
// is refused, so a pipe named like the log never blocks. The log is locked through its own
// opening: it is changed in place, never replaced.
Expected<QString> open_locked_log(const QDir& directory, QFile& file, QIODevice::OpenMode mode) {
    const std::expected<QString, FileFault> path = followed_working_file(directory, log_file_name);
    if (!path) return log_failure(path.error());
    if (!mode.testFlag(QIODevice::ExistingOnly) && !QFileInfo::exists(*path) &&
        !make_shared_file(*path))
        return log_failure();
    if (!open_without_following(file, *path, mode & ~QIODevice::ExistingOnly)) return log_failure();
    if (!lock_open_file(file)) return log_failure({FileFault::held_by_another_program});
    return *path;
}

// Cuts what a power cut or a killed program left at the end of the open, locked log, and
// leaves `note` open when there is one (none in a folder that takes no new file).
bool heal_open_log(QFile& file, const QString& path, QFile& note) {
    if (!cut_unwritten_tail(file)) return false;
    if (open_append_note(path, note)) return cut_torn_record(file, note);
    note.close();
    return true;
}

// Whether a record appended now is synced at once.
bool syncs_now(const LogBatch* batch) {
    constexpr qint64 batch_milliseconds = 1000;
    return batch == nullptr || !batch->since_sync.isValid() ||
           batch->since_sync.hasExpired(batch_milliseconds);
}

// Appends the record in one unbuffered write after cutting a torn record away. A write cut
// short (full disk, file size limit) is cut away again, so nothing half stays. A last line
// the user saved without a line break is kept and ended, so the record starts a line. The
// record is synced (unless its batch says later) before the note is emptied; the note
// itself is not synced, since after a power cut the unwritten part of a record reads as NUL bytes,
// which are cut without it.
Expected<void> append_record(const QDir& directory, QByteArray bytes, LogBatch* batch) {
    QFile file;
    const Expected<QString> opened =
        open_locked_log(directory, file, QIODevice::ReadWrite | QIODevice::Unbuffered);
    if (!opened) return std::unexpected(opened.error());
    // Without a note (a folder that takes no new file) the record is appended all the same.
    QFile note;
    if (!heal_open_log(file, *opened, note)) return log_failure();
    const bool noting = note.isOpen();
    const qint64 former_size = file.size();
    if (!ends_with_line_break(file, former_size)) bytes.prepend(platform_line_break().toLatin1());
    // Placed after the lock is held: records of others may have come since the opening.
    if (file.pos() != former_size && !file.seek(former_size)) return log_failure();
    const bool noted = noting && note_append(note, former_size, bytes);
    const bool written = file.write(bytes) == bytes.size();
    const FileFault write_fault = written ? FileFault{} : last_system_fault();
    if (!written) file.resize(former_size);
    const bool sync = syncs_now(batch);
    const bool synced = written && (!sync || sync_to_disk(file));
    const FileFault sync_fault = synced || !written ? FileFault{} : last_system_fault();
    if (noted) forget_append(note);
    if (!synced) return log_failure(written ? sync_fault : write_fault);
    if (batch != nullptr) {
        batch->unsynced = !sync;
        if (sync) batch->since_sync.start();
    }
    return {};
}

}  // namespace

Expected<void> log_calculation(const QDir& directory, QStringView typed_formula,
                               const Number& value, LogBatch* batch) {
    const Expected<LogRecord> record = log_record_of(typed_formula, value);
    if (!record) return std::unexpected(record.error());
    // A formula typed over several lines keeps its breaks, written as the platform's.
    const std::optional<QByteArray> encoded = encode_in_default_encoding(
        with_platform_line_breaks(record_text(*record)) + platform_line_break());
    if (!encoded) return fail(FailureKind::log, messages::log_encoding(log_file_name));
    return append_record(directory, *encoded, batch);
}

Expected<void> heal_log(const QDir& directory) {
    // Checked first without the lock, so that a sound log costs no lock at start-up.
    // Another user's link is told by the next record, and healed by nothing.
    const std::expected<QString, FileFault> path = followed_working_file(directory, log_file_name);
    if (!path || !may_end_with_torn_record(*path) || !QFileInfo(*path).isFile()) return {};
    QFile file;
    const Expected<QString> opened =
        open_locked_log(directory, file, QIODevice::ReadWrite | QIODevice::ExistingOnly);
    if (!opened) return std::unexpected(opened.error());
    QFile note;
    if (!heal_open_log(file, *opened, note)) return log_failure();
    return {};
}

Expected<void> sync_log_batch(const QDir& directory, LogBatch& batch) {
    if (!batch.unsynced) return {};
    const std::expected<QString, FileFault> path = followed_working_file(directory, log_file_name);
    QFile file;
    if (!path)
        return fail(FailureKind::log,
                    messages::with_cause(messages::cannot_sync_log(log_file_name), path.error()));
    if (!open_without_following(file, *path, QIODevice::ReadWrite) || !sync_to_disk(file))
        return fail(FailureKind::log, messages::with_cause(messages::cannot_sync_log(log_file_name),
                                                           last_system_fault()));
    batch.unsynced = false;
    batch.since_sync.start();
    return {};
}

Expected<void> clear_log(const QDir& directory) {
    // Opened without cutting, since the log is cut only once locked.
    QFile file;
    const Expected<QString> opened = open_locked_log(directory, file, QIODevice::ReadWrite);
    if (!opened) return std::unexpected(opened.error());
    if (!file.resize(0) || !sync_to_disk(file)) return log_failure();
    // A note of a torn record has nothing left to cut.
    QFile note;
    if (may_end_with_torn_record(*opened) && open_append_note(*opened, note)) forget_append(note);
    return {};
}

bool log_exists(const QDir& directory) {
    return QFileInfo::exists(directory.filePath(log_file_name));
}

}  // namespace velmora
