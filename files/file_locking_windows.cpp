#include "files/file_locking.h"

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

bool open_lock_of(const QDir& directory, const QString& name, QFile& lock) {
    lock.setFileName(working_file_lock_path(directory, name));
    return lock.open(QIODevice::ReadWrite);
}

}  // namespace velmora::detail
