#include "files/working_file_lock.h"

#include <QDeadlineTimer>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#endif

#include <algorithm>
#include <chrono>
#include <thread>

namespace velmora {
namespace {

// A save or a log record takes milliseconds; a whole 2 MB memory file or a long record on a
// slow disk well under a second. A live holder is waited for this long before the change
// fails; a dead one holds nothing.
constexpr std::chrono::milliseconds lock_wait{5000};
// Between two tries: short at first, since holders are quick, then longer.
constexpr std::chrono::milliseconds first_pause{1};
constexpr std::chrono::milliseconds longest_pause{50};

enum class LockTry { taken, held_elsewhere, not_kept };

// One try, without waiting, at the exclusive lock of the open `file`.
LockTry try_lock_file(QFile& file) {
#ifdef Q_OS_WIN
    // A Windows lock forbids reading and writing the bytes it covers, so it covers one byte
    // far past any end the file will ever have. The system drops it with the handle.
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    OVERLAPPED far_byte{};
    far_byte.OffsetHigh = 0x40000000;
    if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &far_byte))
        return LockTry::taken;
    const DWORD error = GetLastError();
    return error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION
               ? LockTry::not_kept
               : LockTry::held_elsewhere;
#else
    // flock, unlike fcntl's locks, takes an exclusive lock through a file opened for reading
    // only, such as another user's lock file. Like them it belongs to the open file, so two
    // openings in one program exclude each other too.
    if (flock(file.handle(), LOCK_EX | LOCK_NB) == 0) return LockTry::taken;
    return errno == EWOULDBLOCK || errno == EINTR ? LockTry::held_elsewhere : LockTry::not_kept;
#endif
}

// Opens what the lock of a working file is taken through (take_working_file_lock).
bool open_lock_of(const QDir& directory, const QString& name, QFile& lock) {
#ifdef Q_OS_WIN
    lock.setFileName(working_file_lock_path(directory, name));
    return lock.open(QIODevice::ReadWrite);
#else
    static_cast<void>(name);
    const int descriptor = ::open(QFile::encodeName(directory.absolutePath()).constData(),
                                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return false;
    if (lock.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return true;
    ::close(descriptor);
    return false;
#endif
}

}  // namespace

bool lock_open_file(QFile& file) {
    const QDeadlineTimer deadline(lock_wait);
    std::chrono::milliseconds pause = first_pause;
    for (;;) {
        if (try_lock_file(file) != LockTry::held_elsewhere) return true;
        if (deadline.hasExpired()) return false;
        std::this_thread::sleep_for(pause);
        pause = std::min<std::chrono::milliseconds>(pause * 2, longest_pause);
    }
}

void unlock_open_file(QFile& file) {
#ifdef Q_OS_WIN
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    OVERLAPPED far_byte{};
    far_byte.OffsetHigh = 0x40000000;
    UnlockFileEx(handle, 0, 1, 0, &far_byte);
#else
    flock(file.handle(), LOCK_UN);
#endif
}

QString working_file_lock_path(const QDir& directory, const QString& name) {
    return directory.filePath(name + QStringLiteral(".lock"));
}

LockTaking take_working_file_lock(const QDir& directory, const QString& name, QFile& lock) {
    if (!open_lock_of(directory, name, lock)) return LockTaking::not_opened;
    return lock_open_file(lock) ? LockTaking::taken : LockTaking::held_elsewhere;
}

}  // namespace velmora
