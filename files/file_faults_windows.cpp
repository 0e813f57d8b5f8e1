/*
 * Sorts GetLastError codes, and errno values where Windows left none, into the kinds of FileFault.
 * The two sets of numbers overlap, so each has its own switch: 5 is ERROR_ACCESS_DENIED in one and
 * EIO in the other. last_system_fault chooses between them, and the code it used stays in the
 * result.
 */
#include "files/file_faults.h"

#include <windows.h>

#include <cerrno>

namespace velmora {
namespace {

// ERROR_DISK_QUOTA_EXCEEDED, which MinGW-w64's headers lack.
constexpr int disk_quota_exceeded = 1295;

}  // namespace

FileFault fault_of_system_error(int code) {
    switch (code) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return {FileFault::disk_full, code};
        case disk_quota_exceeded:
            return {FileFault::quota_exceeded, code};
        case ERROR_ACCESS_DENIED:
        // A file that another program holds open or has locked is told as a refused permission;
        // this mapping does not give held_by_another_program.
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return {FileFault::permission_refused, code};
        case ERROR_WRITE_PROTECT:
            return {FileFault::read_only_file_system, code};
        case ERROR_FILE_TOO_LARGE:
            return {FileFault::file_too_large, code};
        case ERROR_CRC:
        case ERROR_IO_DEVICE:
            return {FileFault::input_output, code};
        case ERROR_PATH_NOT_FOUND:
        case ERROR_FILE_NOT_FOUND:
            return {FileFault::folder_missing, code};
        case ERROR_DIRECTORY:
        case ERROR_BAD_PIPE:
            return {FileFault::special_file, code};
        case ERROR_CANT_RESOLVE_FILENAME:
            return {FileFault::link_loop, code};
        default:
            return {FileFault::unknown, code};
    }
}

namespace {

// The C library's error, where it failed without a system code.
FileFault fault_of_errno(int code) {
    switch (code) {
        case ENOSPC:
            return {FileFault::disk_full, code};
        case EACCES:
            return {FileFault::permission_refused, code};
        case EFBIG:
            return {FileFault::file_too_large, code};
        case EIO:
            return {FileFault::input_output, code};
        // An errno of 0 ends here as well and makes a fault with no cause to tell.
        default:
            return {FileFault::unknown, code};
    }
}

}  // namespace

FileFault last_system_fault() {
    // errno counts only when the thread's Windows code is 0. With 112 there, ERROR_DISK_FULL, the
    // result is {disk_full, 112} whatever errno holds.
    if (const DWORD code = GetLastError(); code != ERROR_SUCCESS)
        return fault_of_system_error(static_cast<int>(code));
    return fault_of_errno(errno);
}

}  // namespace velmora
