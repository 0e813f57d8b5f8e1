#include "files/file_locking.h"

#include "files/followed_links.h"
#include "files/retry.h"
#include "files/working_file_lock.h"

#include <io.h>
#include <windows.h>

namespace velmora::detail {

LockTry try_lock_file(QFile& file) {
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
