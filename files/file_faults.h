#pragma once

// Why a working file could not be read or written: what the system's error says, or what
// the program found in the file's place. Told in French after the failure's own message
// (messages::with_cause in file_messages.h).
namespace velmora {

struct FileFault {
    enum Kind {
        unknown,  // nothing more is known; `system_code` may hold the system's error
        disk_full,
        quota_exceeded,
        permission_refused,
        read_only_file_system,
        file_too_large,
        input_output,
        folder_missing,
        special_file,  // a folder, a pipe or a device where a file should be
        link_of_another_user,
        link_loop,
        held_by_another_program,  // its lock, past the wait
    } kind = unknown;
    int system_code = 0;  // errno; on Windows GetLastError's code
    friend bool operator==(const FileFault&, const FileFault&) = default;
};

// The fault the system's error `code` tells (an errno value; on Windows a GetLastError code).
FileFault fault_of_system_error(int code);

// The fault the last failed system call of this thread tells, read right after it: errno,
// and on Windows GetLastError's code first.
FileFault last_system_fault();

}  // namespace velmora
