#include "files/file_owner.h"

#include "files/durable_writes.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>

namespace velmora {
namespace {

// The mode `mode` (the mask's) widened for the users of a folder of mode `folder_mode`.
mode_t shared_mode(mode_t mode, mode_t folder_mode) {
    if ((folder_mode & S_IWOTH) != 0)
        mode |= S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;
    if ((folder_mode & (S_IWGRP | S_ISGID)) != 0) mode |= S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP;
    return mode;
}

// This process's file mode mask, which a new file's mode is made with. Read where the
// system tells it, since setting the mask to learn it would apply meanwhile to files other
// threads make; read once, as the program never changes it.
mode_t file_mask() {
    static const mode_t mask = [] {
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : status.readAll().split('\n')) {
                bool read = false;
                const uint told =
                    line.startsWith("Umask:") ? line.mid(6).trimmed().toUInt(&read, 8) : 0;
                if (read) return static_cast<mode_t>(told);
            }
        }
        const mode_t former = umask(0);
        umask(former);
        return former;
    }();
    return mask;
}

// Gives the open file `descriptor`, made in `folder`, its shared mode: the mode a file made
// anew gets from the mask, widened for the folder's users.
bool share_descriptor(int descriptor, const QString& folder) {
    struct stat folder_status {};
    struct stat made {};
    if (stat(QFile::encodeName(folder).constData(), &folder_status) != 0 ||
        fstat(descriptor, &made) != 0)
        return false;
    // In a folder its group may write, the file takes the folder's group, as a setgid folder
    // gives it, so that the group's access reaches the folder's users. A folder open to all
    // needs no group.
    const bool group_folder = (folder_status.st_mode & S_IWOTH) == 0 &&
                              (folder_status.st_mode & (S_IWGRP | S_ISGID)) != 0;
    if (group_folder && made.st_gid != folder_status.st_gid &&
        fchown(descriptor, static_cast<uid_t>(-1), folder_status.st_gid) != 0)
        return false;
    const mode_t mode = made.st_mode & 07777;
    const mode_t wanted = shared_mode(0666 & ~file_mask(), folder_status.st_mode);
    return wanted == mode || fchmod(descriptor, wanted) == 0;
}

// Makes `path` unnamed in its folder, gives it its mode and links it in place: whatever the
// moment of a kill, the name exists with its final mode or not at all. nullopt where the
// file system makes no unnamed file.
std::optional<bool> make_unnamed_then_link(const QByteArray& folder, const QByteArray& path) {
#ifdef O_TMPFILE
    const int descriptor = open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (descriptor < 0) return std::nullopt;
    char descriptor_path[64];
    std::snprintf(descriptor_path, sizeof descriptor_path, "/proc/self/fd/%d", descriptor);
    if (!share_descriptor(descriptor, QFile::decodeName(folder))) {
        close(descriptor);
        return false;
    }
    const int linked =
        linkat(AT_FDCWD, descriptor_path, AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW);
    const int error = errno;
    close(descriptor);
    if (linked == 0 || error == EEXIST) return true;
    // No /proc to name the unnamed file by: made the other way.
    if (error == ENOENT) return std::nullopt;
    return false;
#else
    static_cast<void>(folder);
    static_cast<void>(path);
    return std::nullopt;
#endif
}

}  // namespace

bool give_former_owner_and_mode(QFileDevice& written, const QString& former_path) {
    struct stat former {};
    struct stat created {};
    const int handle = written.handle();
    if (stat(QFile::encodeName(former_path).constData(), &former) != 0) return true;
    if (fstat(handle, &created) != 0) return false;
    if (former.st_uid != created.st_uid || former.st_gid != created.st_gid) {
        // Only a privileged program may give a file away; any owner may give it one of its
        // own groups.
        const bool given = fchown(handle, former.st_uid, former.st_gid) == 0 ||
                           fchown(handle, static_cast<uid_t>(-1), former.st_gid) == 0;
        if (!given) return false;
    }
    // After the owner, which clears the set-id bits.
    constexpr mode_t permission_bits = 07777;
    if ((former.st_mode & permission_bits) != (created.st_mode & permission_bits) &&
        fchmod(handle, former.st_mode & permission_bits) != 0)
        return false;
    return true;
}

bool give_folder_users_access(QFileDevice& made, const QString& folder) {
    return share_descriptor(made.handle(), folder);
}

bool make_shared_file(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    const QByteArray native_path = QFile::encodeName(path);
    std::optional<bool> made = make_unnamed_then_link(QFile::encodeName(folder), native_path);
    if (!made) {
        const int descriptor =
            open(native_path.constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0666);
        if (descriptor < 0) return errno == EEXIST;
        made = share_descriptor(descriptor, folder);
        close(descriptor);
    }
    return *made && sync_folder(folder);
}

}  // namespace velmora
