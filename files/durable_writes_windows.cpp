/*
 * Does the durable replacement through Win32 calls. The move is itself written through, which
 * leaves sync_folder nothing to do, while the new file's bytes still go through sync_to_disk
 * before move_over.
 */
#include "files/durable_writes.h"

#include <QDeadlineTimer>
#include <QDir>

#include <io.h>
#include <windows.h>

#include <chrono>
#include <thread>

namespace velmora {
namespace {

// A file cannot be replaced while another program reads it (a second window or velmora-eval
// in the same folder), which lasts milliseconds.
constexpr std::chrono::milliseconds busy_target_time{2000};
constexpr std::chrono::milliseconds busy_target_pause{5};

}  // namespace

bool sync_to_disk(QFileDevice& file) {
    return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()))) != 0;
}

bool sync_folder(const QString&) {
    return true;
}

MoveOver move_over(const QString& source, const QString& target) {
    const QString native_source = QDir::toNativeSeparators(source);
    const QString native_target = QDir::toNativeSeparators(target);
    // These pointers borrow the two strings' buffers, so both strings must stay alive and
    // unchanged for the whole loop.
    const auto from = reinterpret_cast<const wchar_t*>(native_source.utf16());
    const auto to = reinterpret_cast<const wchar_t*>(native_target.utf16());
    const QDeadlineTimer deadline(busy_target_time);
    for (;;) {
        if (MoveFileExW(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return MoveOver::moved;
        const DWORD error = GetLastError();
        // A lasting denial of rights can give the same error as a busy target, so it too is
        // retried until the deadline before it becomes refused.
        const bool busy = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
        if (!busy) return MoveOver::failed;
        // Tested only after a failed attempt, so at least one move is tried; 2000 ms with 5 ms
        // pauses allows at most about 400 tries.
        if (deadline.hasExpired()) return MoveOver::refused;
        std::this_thread::sleep_for(busy_target_pause);
    }
}

}  // namespace velmora
