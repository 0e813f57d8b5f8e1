/*
 * Sorts errno values into the kinds of FileFault and keeps the code beside the kind, so an
 * unlisted error still carries its number. last_system_fault takes errno as it stands, so no other
 * call may come between the failure and it.
 */
#include "files/file_faults.h"

#include <cerrno>

namespace velmora {

FileFault fault_of_system_error(int code) {
    switch (code) {
        case ENOSPC:
            return {FileFault::disk_full, code};
        case EDQUOT:
            return {FileFault::quota_exceeded, code};
        case EACCES:
        case EPERM:
            return {FileFault::permission_refused, code};
        case EROFS:
            return {FileFault::read_only_file_system, code};
        case EFBIG:
            return {FileFault::file_too_large, code};
        case EIO:
            return {FileFault::input_output, code};
        // ENOENT does not tell which part of the path is absent, so a missing file lands here too.
        case ENOENT:
        case ENOTDIR:
            return {FileFault::folder_missing, code};
        case EISDIR:
        case ENXIO:
        case ENODEV:
            return {FileFault::special_file, code};
        case ELOOP:
            return {FileFault::link_loop, code};
        default:
            return {FileFault::unknown, code};
    }
}

FileFault last_system_fault() {
    return fault_of_system_error(errno);
}

}  // namespace velmora
