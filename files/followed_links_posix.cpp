#include "files/followed_links.h"

#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace velmora {
namespace {

constexpr int max_followed_links = 8;

bool same_link(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino && one.st_uid == other.st_uid &&
           one.st_ctim.tv_sec == other.st_ctim.tv_sec &&
           one.st_ctim.tv_nsec == other.st_ctim.tv_nsec;
}

// Whether the link of status `link` can only have been made by this user, or by root.
bool made_by_this_user_or_root(const struct stat& link) {
    return link.st_uid == geteuid() || link.st_uid == 0;
}

}  // namespace

std::expected<QString, FileFault> followed_working_file(const QDir& directory,
                                                        const QString& name) {
    QString path = directory.filePath(name);
    for (int links = 0; links <= max_followed_links; ++links) {
        const QByteArray native = QFile::encodeName(path);
        struct stat link {};
        // Nothing there, or no link: the reading or writing tells its own failure.
        if (lstat(native.constData(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
        if (!made_by_this_user_or_root(link))
            return std::unexpected(FileFault{FileFault::link_of_another_user});
        char target[PATH_MAX];
        const ssize_t length = readlink(native.constData(), target, sizeof target);
        struct stat again {};
        // The target read is that of the link checked, not of one put in its place since.
        if (length <= 0 || length == sizeof target || lstat(native.constData(), &again) != 0 ||
            !same_link(link, again))
            return std::unexpected(last_system_fault());
        const QString followed = QFile::decodeName(QByteArray(target, length));
        path = QDir::isAbsolutePath(followed) ? followed
                                              : QFileInfo(path).absolutePath() + u'/' + followed;
    }
    return std::unexpected(FileFault{FileFault::link_loop, ELOOP});
}

bool open_without_following(QFile& file, const QString& path, QIODevice::OpenMode mode) {
    const int access = mode.testFlag(QIODevice::WriteOnly)
                           ? (mode.testFlag(QIODevice::ReadOnly) ? O_RDWR : O_WRONLY)
                           : O_RDONLY;
    int descriptor;
    do
        descriptor = ::open(QFile::encodeName(path).constData(),
                            access | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) return false;
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(descriptor);
        errno = EISDIR;  // told as a special file
        return false;
    }
    if (file.open(descriptor, mode, QFileDevice::AutoCloseHandle)) return true;
    ::close(descriptor);
    return false;
}

}  // namespace velmora
