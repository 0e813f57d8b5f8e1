/*
 * Forces written bytes to the disk and replaces files through the Windows API. move_over makes its
 * move inside retry_until_deadline, sorts each attempt into a MoveTry and turns the last one into
 * the MoveOver its caller sees. The folder sync has nothing left to do, since the move itself is
 * written through.
 */
#include "files/durable_writes.h"

#include "files/retry.h"

#include <QDir>

#include <io.h>
#include <windows.h>

#include <chrono>

namespace velmora {
namespace {

// A file cannot be replaced while another program reads it (a second window or velmora-eval
// in the same folder), which lasts milliseconds.
constexpr std::chrono::milliseconds busy_target_time{2000};
constexpr RetryPauses busy_target_pauses{std::chrono::milliseconds(5),
                                         std::chrono::milliseconds(5)};

enum class MoveTry { moved, busy, failed };

}  // namespace

bool sync_to_disk(QFileDevice& file) {
    return file.flush() &&
           FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()))) != 0;
}

bool sync_folder(const QString&) {
    return true;
}

MoveOver move_over(const QString& source, const QString& target) {
    const QString native_source = QDir::toNativeSeparators(source);
    const QString native_target = QDir::toNativeSeparators(target);
    // `from` and `to` point into the two strings above, which must outlive the last try.
    const auto from = reinterpret_cast<const wchar_t*>(native_source.utf16());
    const auto to = reinterpret_cast<const wchar_t*>(native_target.utf16());
    const MoveTry moved = retry_until_deadline(
        busy_target_time, busy_target_pauses,
        [&] {
            if (MoveFileExW(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
                return MoveTry::moved;
            // Read before another call can overwrite it. A denied access counts as busy too, so a
            // target this user may not replace is tried until the deadline before it is refused.
            const DWORD error = GetLastError();
            return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION
                       ? MoveTry::busy
                       : MoveTry::failed;
        },
        [](MoveTry tried) { return tried == MoveTry::busy; });
    switch (moved) {
        case MoveTry::moved:
            return MoveOver::moved;
        case MoveTry::busy:
            return MoveOver::refused;
        case MoveTry::failed:
            break;
    }
    return MoveOver::failed;
}

}  // namespace velmora
