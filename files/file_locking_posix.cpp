#include "files/file_locking.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace velmora::detail {

LockTry try_lock_file(QFile& file) {
    // flock, unlike fcntl's locks, takes an exclusive lock through a file opened for reading
    // only, such as another user's lock file. Like them it belongs to the open file, so two
    // openings in one program exclude each other too.
    if (flock(file.handle(), LOCK_EX | LOCK_NB) == 0) return LockTry::taken;
    return errno == EWOULDBLOCK || errno == EINTR ? LockTry::held_elsewhere : LockTry::not_kept;
}

bool open_lock_of(const QDir& directory, const QString&, QFile& lock) {
    const int descriptor = ::open(QFile::encodeName(directory.absolutePath()).constData(),
                                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return false;
    if (lock.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return true;
    ::close(descriptor);
    return false;
}

}  // namespace velmora::detail
