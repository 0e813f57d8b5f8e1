#include "files/file_locking.h"

#include "files/followed_links.h"
#include "files/retry.h"
#include "files/working_file_lock.h"

#include <io.h>
#include <windows.h>

namespace velmora::detail {
namespace {

// A Windows lock forbids reading and writing the bytes it covers, so it covers one byte far
// past any end the file will ever have.
OVERLAPPED far_byte() {
    OVERLAPPED position{};
    position.OffsetHigh = 0x40000000;
    return position;
}

HANDLE handle_of(QFile& file) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
}

}  // namespace

// The system drops the lock with the handle.
LockTry try_lock_file(QFile& file) {
    OVERLAPPED locked = far_byte();
    if (LockFileEx(handle_of(file), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                   &locked))
        return LockTry::taken;
    const DWORD error = GetLastError();
    return error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION
               ? LockTry::not_kept
               : LockTry::held_elsewhere;
}

void unlock_file(QFile& file) {
    OVERLAPPED locked = far_byte();
    UnlockFileEx(handle_of(file), 0, 1, 0, &locked);
}

LockTry wait_for_lock(QFile& file, std::chrono::milliseconds bound) {
    // Tries again after pauses, short at first since holders are quick, then longer.
    constexpr RetryPauses pauses{std::chrono::milliseconds(1), std::chrono::milliseconds(20)};
    return retry_until_deadline(
        bound, pauses, [&] { return try_lock_file(file); },
        [](LockTry tried) { return tried == LockTry::held_elsewhere; });
}

bool open_lock_of(const QDir& directory, const QString& name, QFile& lock) {
    // Made when missing (CREATE_NEW follows no link), and never opened through a reparse point.
    const QString path = working_file_lock_path(directory, name);
    lock.setFileName(path);
    if (lock.open(QIODevice::ReadWrite | QIODevice::NewOnly)) return true;
    return open_without_following(lock, path, QIODevice::ReadWrite);
}

}  // namespace velmora::detail
