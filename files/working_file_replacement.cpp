#include "files/working_file_replacement.h"

#include "files/durable_writes.h"
#include "files/file_messages.h"
#include "files/file_owner.h"
#include "files/followed_links.h"
#include "files/text_lines.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryFile>

#include <algorithm>

namespace velmora {
namespace {

constexpr qsizetype copy_suffix_length = 6;

bool is_ascii_letter_or_digit(QChar c) {
    return c.unicode() < 128 && c.isLetterOrNumber();
}

// Whether the folder entry `entry` is a new copy of the working file `name`: the name, a
// dot and six ASCII letters or digits.
bool is_copy_of(const QString& entry, const QString& name) {
    return entry.size() == name.size() + 1 + copy_suffix_length && entry.startsWith(name + u'.') &&
           std::ranges::all_of(QStringView(entry).last(copy_suffix_length),
                               is_ascii_letter_or_digit);
}

// Removes the new copies of `name` that killed saves left behind.
void remove_stray_copies(const QDir& directory, const QString& name) {
    const QStringList entries = directory.entryList({name + QStringLiteral(".*")},
                                                    QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries)
        if (is_copy_of(entry, name)) QFile::remove(directory.filePath(entry));
}

// Makes a new copy of the file at `path` beside it, open for writing, named as
// working_file_replacement.h tells and created exclusively (readable by this user only until
// it is given its access), removed with `copy` unless kept. False when the folder takes no
// new file.
bool make_new_copy(const QString& path, QTemporaryFile& copy) {
    copy.setFileTemplate(path + QStringLiteral(".XXXXXX"));
    return copy.open();
}

// Writes `content` over the existing file at `path` as working_file_replacement.h tells.
// A write cut short by a full disk puts the former bytes back. A kill inside the one write
// of a content longer than a memory page, or a power cut before the sync, may still mix
// the former and new bytes: only a replacement by a new copy is proof against both.
std::expected<void, FileFault> write_in_place(const QString& path, const QByteArray& content) {
    // Neither through a link nor into something other than a regular file (a pipe would
    // hold up the reading).
    QFile file;
    if (!open_without_following(file, path, QIODevice::ReadWrite | QIODevice::Unbuffered))
        return std::unexpected(last_system_fault());
    const qint64 former_size = file.size();
    // A former file too long to read is neither padded nor restored.
    const bool readable = former_size <= max_working_file_bytes;
    const QByteArray former = readable ? file.readAll() : QByteArray();
    QByteArray written = content;
    if (readable && former_size > content.size())
        written.append(QByteArray(former_size - content.size(), '\n'));
    if (!file.seek(0)) return std::unexpected(last_system_fault());
    if (const qint64 count = file.write(written); count != written.size()) {
        const FileFault fault = last_system_fault();
        if (count > 0 && readable && file.seek(0) && file.write(former) == former.size())
            file.resize(former_size);
        return std::unexpected(fault);
    }
    // Left uncut, the file holds the new lines and empty ones.
    file.resize(content.size());
    if (!sync_to_disk(file)) return std::unexpected(last_system_fault());
    return {};
}

enum class CopyMade { made, no_copy, access_not_kept, failed };

struct NewCopy {
    CopyMade made;
    QString path;     // once made
    FileFault fault;  // why none was made
};

// A new copy beside the file at `path` holding `content`, given its access, synced and
// closed; none is left unless made.
NewCopy write_new_copy(const QDir& directory, const QString& path, const QByteArray& content) {
    QTemporaryFile copy;
    if (!make_new_copy(path, copy)) return {CopyMade::no_copy, {}, last_system_fault()};
    const bool access_given = QFileInfo::exists(path)
                                  ? give_former_owner_and_mode(copy, path)
                                  : give_folder_users_access(copy, directory.absolutePath());
    if (!access_given) return {CopyMade::access_not_kept, {}, last_system_fault()};
    if (copy.write(content) != content.size() || !sync_to_disk(copy))
        return {CopyMade::failed, {}, last_system_fault()};
    // Kept, and closed as `copy` ends: QTemporaryFile keeps its file open through close(),
    // and Windows moves no file that is open.
    copy.setAutoRemove(false);
    return {CopyMade::made, copy.fileName(), {}};
}

enum class Replacement { done, access_not_kept, failed };

struct Replaced {
    Replacement replacement;
    FileFault fault;  // why it failed
};

// The in-place write's outcome, `otherwise` when it fails.
Replaced in_place(const QString& path, const QByteArray& content, Replacement otherwise) {
    const std::expected<void, FileFault> written = write_in_place(path, content);
    return written ? Replaced{Replacement::done, {}} : Replaced{otherwise, written.error()};
}

Replaced replace_file(const QDir& directory, const QString& path, const QByteArray& content) {
    const NewCopy copy = write_new_copy(directory, path, content);
    switch (copy.made) {
        case CopyMade::no_copy:
            return in_place(path, content, Replacement::failed);
        case CopyMade::access_not_kept:
            return in_place(path, content, Replacement::access_not_kept);
        case CopyMade::failed:
            return {Replacement::failed, copy.fault};
        case CopyMade::made:
            break;
    }
    auto remove_copy = qScopeGuard([&] { QFile::remove(copy.path); });
    switch (move_over(copy.path, path)) {
        case MoveOver::moved:
            remove_copy.dismiss();
            return {Replacement::done, {}};
        case MoveOver::refused:
            return in_place(path, content, Replacement::failed);
        case MoveOver::failed:
            break;
    }
    return {Replacement::failed, last_system_fault()};
}

}  // namespace

Expected<void> replace_working_file(const QDir& directory, const QString& name,
                                    const QByteArray& content, FailureKind kind) {
    // What the reader would refuse is not written: the former file stays readable.
    if (content.size() > max_working_file_bytes)
        return fail(kind,
                    messages::would_be_too_large(name, max_working_file_bytes / (1024 * 1024)));
    // Through a link this user made, the file it leads to is replaced, beside it; another
    // user's link is refused.
    const std::expected<QString, FileFault> followed = followed_working_file(directory, name);
    if (!followed)
        return fail(kind,
                    messages::with_cause(messages::cannot_write_file(name), followed.error()));
    const QFileInfo target(*followed);
    const QDir target_folder(target.absolutePath());
    remove_stray_copies(target_folder, target.fileName());
    const Replaced replaced = replace_file(target_folder, *followed, content);
    switch (replaced.replacement) {
        case Replacement::done:
            return {};
        case Replacement::access_not_kept:
            return fail(kind, messages::cannot_keep_access(name));
        case Replacement::failed:
            break;
    }
    return fail(kind, messages::with_cause(messages::cannot_write_file(name), replaced.fault));
}

}  // namespace velmora
