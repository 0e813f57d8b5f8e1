#include "files/log_file.h"

#include "files/default_encoding.h"
#include "files/durable_writes.h"
#include "files/file_at_offset.h"
#include "files/file_messages.h"
#include "files/file_owner.h"
#include "files/file_stamp.h"
#include "files/followed_links.h"
#include "files/log_records.h"
#include "files/log_repair.h"
#include "files/text_lines.h"
#include "files/working_file_lock.h"

#include <QFile>
#include <QFileInfo>

namespace velmora {

// The log and its note as a batch keeps them open between two records: what their names
// led to when they were opened, and where the batch's last record left them.
struct KeptLog {
    QString log_name;  // the log's name in its folder, perhaps a link of this user's
    QString note_name;
    QFile log;
    QFile note;
    FileStamp log_stamp;
    FileStamp note_stamp;
    qint64 end = -1;       // the log's size after the last record
    qint64 note_size = 0;  // the note of the last record, left until the next one
};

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

// Appends the record in one unbuffered write after cutting a torn record away. A write cut
// short (full disk, file size limit) is cut away again, so nothing half stays. A last line
// the user saved without a line break is kept and ended, so the record starts a line. The
// record is synced before the note is emptied; the note itself is not synced, since after a
// power cut the unwritten part of a record reads as NUL bytes, which are cut without it.
Expected<void> append_record(const QDir& directory, QByteArray bytes) {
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
    const bool synced = written && sync_to_disk(file);
    const FileFault sync_fault = synced || !written ? FileFault{} : last_system_fault();
    if (noted) forget_append(note);
    if (!synced) return log_failure(written ? sync_fault : write_fault);
    return {};
}

// Whether a record of `batch` appended now is synced at once.
bool syncs_now(const LogBatch& batch) {
    constexpr qint64 batch_milliseconds = 1000;
    return !batch.since_sync.isValid() || batch.since_sync.hasExpired(batch_milliseconds);
}

// Whether other programs may remove or replace a file kept open: not on Windows, where QFile
// opens files without FILE_SHARE_DELETE, so that a log kept open would stop an editor's
// save; there a batch's files are closed after each record.
constexpr bool kept_files_can_be_replaced() {
#ifdef Q_OS_WIN
    return false;
#else
    return true;
#endif
}

bool is_same_file(const std::optional<FileStamp>& now, const FileStamp& kept) {
    return now && now->exists && now->device == kept.device && now->file == kept.file;
}

// The kept log, locked, as its next record finds it: its size and last byte, and the size of
// the note left by the last record (0 once another program emptied it); nullopt when it may
// not take the record as it is: a name leads to another file, another program left a torn
// record, or the log ends with a NUL byte.
struct KeptLogState {
    qint64 size = 0;
    char last = '\n';
    qint64 note_size = 0;
};

std::optional<KeptLogState> state_of_kept_log(KeptLog& kept) {
    const std::optional<FileStamp> log_now = stamp_of_file(kept.log_name);
    const std::optional<FileStamp> note_now = stamp_of_file(kept.note_name);
    if (!is_same_file(log_now, kept.log_stamp) || !is_same_file(note_now, kept.note_stamp))
        return std::nullopt;
    // A note of this size with the log as the last record left it is that record's.
    const bool note_of_the_last_record =
        note_now->size == kept.note_size && log_now->size == kept.end;
    if (note_now->size != 0 && !note_of_the_last_record) return std::nullopt;
    KeptLogState state{log_now->size, '\n', note_now->size};
    if (state.size > 0 &&
        (!read_at(kept.log, state.size - 1, &state.last, 1) || state.last == '\0'))
        return std::nullopt;
    return state;
}

// Empties the note the last record left, while the log's lock is held, unless another
// program has emptied or replaced it since.
void forget_last_record_note(KeptLog& kept) {
    if (kept.note_size == 0) return;
    const std::optional<FileStamp> note_now = stamp_of_file(kept.note_name);
    if (is_same_file(note_now, kept.note_stamp) && note_now->size == kept.note_size)
        forget_append(kept.note);
    kept.note_size = 0;
}

void close_kept_log(KeptLog& kept) {
    kept.note.close();
    kept.log.close();  // which drops its lock
    kept.note_size = 0;
}

// The log of a batch opened, locked and healed as append_record opens it, then kept open
// with its note.
Expected<KeptLogState> open_kept_log(const QDir& directory, KeptLog& kept) {
    kept.log_name = directory.filePath(log_file_name);
    const Expected<QString> opened =
        open_locked_log(directory, kept.log, QIODevice::ReadWrite | QIODevice::Unbuffered);
    if (!opened) return std::unexpected(opened.error());
    const std::optional<FileStamp> log_stamp = stamp_of_open_file(kept.log);
    if (!heal_open_log(kept.log, *opened, kept.note) || !log_stamp) return log_failure();
    kept.note_name = append_note_path(*opened);
    kept.log_stamp = *log_stamp;
    if (kept.note.isOpen()) kept.note_stamp = stamp_of_open_file(kept.note).value_or(FileStamp{});
    KeptLogState state{kept.log.size(), '\n', 0};
    if (state.size > 0 && !read_at(kept.log, state.size - 1, &state.last, 1)) return log_failure();
    return state;
}

// Appends a record of a batch as append_record does, through the log and the note kept open
// since the batch's last record: opened, healed and locked afresh only when a name leads to
// another file, another program left a torn record or the log ends with NUL bytes. The lock
// is held for the record only. The note of a record stays until the next one; both files
// are closed, the note emptied, at each sync, and after each record where the folder takes
// no note or the system would keep others from replacing them.
Expected<void> append_batched_record(const QDir& directory, QByteArray bytes, LogBatch& batch) {
    if (!batch.kept) batch.kept = std::make_shared<KeptLog>();
    KeptLog& kept = *batch.kept;
    std::optional<KeptLogState> kept_state;
    if (kept.log.isOpen()) {
        if (!lock_open_file(kept.log)) return log_failure({FileFault::held_by_another_program});
        kept_state = state_of_kept_log(kept);
        if (!kept_state) close_kept_log(kept);
    }
    const Expected<KeptLogState> state = kept_state ? *kept_state : open_kept_log(directory, kept);
    if (!state) {
        close_kept_log(kept);
        return std::unexpected(state.error());
    }
    if (state->size > 0 && state->last != '\n' && state->last != '\r')
        bytes.prepend(platform_line_break().toLatin1());
    const std::optional<qint64> noted =
        kept.note.isOpen() ? note_next_append(kept.note, state->note_size, state->size, bytes)
                           : std::nullopt;
    const bool written = write_at(kept.log, state->size, bytes);
    const FileFault write_fault = written ? FileFault{} : last_system_fault();
    if (!written) cut_to(kept.log, state->size);
    const bool sync = syncs_now(batch);
    const bool synced = written && (!sync || sync_to_disk(kept.log));
    const FileFault sync_fault = synced || !written ? FileFault{} : last_system_fault();
    const bool closing = !synced || sync || !noted || !kept_files_can_be_replaced();
    if (noted && closing) forget_append(kept.note);
    kept.note_size = noted && !closing ? *noted : 0;
    kept.end = state->size + bytes.size();
    unlock_open_file(kept.log);
    if (closing) close_kept_log(kept);
    if (!synced) return log_failure(written ? sync_fault : write_fault);
    batch.unsynced = !sync;
    if (sync) batch.since_sync.start();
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
    if (batch != nullptr) return append_batched_record(directory, *encoded, *batch);
    return append_record(directory, *encoded);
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
    // The records went into the kept log, whatever its name leads to now.
    if (batch.kept && batch.kept->log.isOpen()) {
        KeptLog& kept = *batch.kept;
        const bool synced = sync_to_disk(kept.log);
        const FileFault sync_fault = synced ? FileFault{} : last_system_fault();
        if (lock_open_file(kept.log)) forget_last_record_note(kept);
        close_kept_log(kept);
        if (!synced)
            return fail(FailureKind::log,
                        messages::with_cause(messages::cannot_sync_log(log_file_name), sync_fault));
        batch.unsynced = false;
        batch.since_sync.start();
        return {};
    }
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
