#include "files/file_locking.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace velmora::detail {

LockTry try_lock_file(QFile& file) {
    // flock, unlike fcntl's locks, takes an exclusive lock through a file opened for reading
    // only, such as another user's lock file. Like them it belongs to the open file, so two
    // openings in one program exclude each other too.
    if (flock(file.handle(), LOCK_EX | LOCK_NB) == 0) return LockTry::taken;
    return errno == EWOULDBLOCK || errno == EINTR ? LockTry::held_elsewhere : LockTry::not_kept;
}

void unlock_file(QFile& file) {
    flock(file.handle(), LOCK_UN);
}

// The waiting program blocks in the kernel, which wakes its waiters as soon as the lock is
// released, rather than trying again after pauses, which let quicker programs take the lock
// in turn after turn. The blocking call runs on a thread of its own, on a duplicate of the
// descriptor (the lock belongs to the open file both share), so that the wait has a bound;
// a lock it takes after the waiter gave up is released at once.
LockTry wait_for_lock(QFile& file, std::chrono::milliseconds bound) {
    struct Wait {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        bool abandoned = false;
        LockTry result = LockTry::held_elsewhere;
    };
    const int duplicate = fcntl(file.handle(), F_DUPFD_CLOEXEC, 0);
    if (duplicate < 0) return LockTry::not_kept;
    const auto wait = std::make_shared<Wait>();
    try {
        std::thread([wait, duplicate] {
            int locked;
            do locked = flock(duplicate, LOCK_EX);
            while (locked != 0 && errno == EINTR);
            const std::scoped_lock hold(wait->mutex);
            if (wait->abandoned && locked == 0) flock(duplicate, LOCK_UN);
            ::close(duplicate);
            wait->result = locked == 0 ? LockTry::taken : LockTry::not_kept;
            wait->done = true;
            wait->ended.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        ::close(duplicate);
        return LockTry::held_elsewhere;
    }
    std::unique_lock hold(wait->mutex);
    if (wait->ended.wait_for(hold, bound, [&] { return wait->done; })) return wait->result;
    wait->abandoned = true;
    return LockTry::held_elsewhere;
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
