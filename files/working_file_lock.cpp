#include "files/working_file_lock.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <chrono>
#include <thread>

namespace velmora {
namespace {

// A save or a log record takes milliseconds; a whole 2 MB memory file or a long record on a
// slow disk well under a second. A holder is waited for this long before the change fails.
constexpr std::chrono::milliseconds lock_wait{5000};
// Between two tries: short at first, since holders are quick, then longer.
constexpr std::chrono::milliseconds first_pause{1};
constexpr std::chrono::milliseconds longest_pause{50};
// A lock this old is taken over even when its holder may still run (on another computer
// sharing the folder, or hung): no holder keeps it that long.
constexpr std::chrono::milliseconds stale_lock_age{30000};
// Refusals to make the lock file, one after another, that show the folder refuses new files.
constexpr int folder_refusals = 3;

}  // namespace

bool take_working_file_lock(QLockFile& lock) {
    lock.setStaleLockTime(stale_lock_age);
    const QDeadlineTimer deadline(lock_wait);
    // QLockFile's own wait starts at a tenth of a second, long beside a save.
    std::chrono::milliseconds pause = first_pause;
    int refusals = 0;
    while (!lock.tryLock(0)) {
        // On Windows a lock file that its holder is removing refuses to be made anew, and
        // may be gone by the time Qt looks: one refusal can be that race, several in a row
        // are the folder's.
        switch (lock.error()) {
            case QLockFile::LockFailedError:
                refusals = 0;
                break;
            case QLockFile::PermissionError:
                if (++refusals == folder_refusals) return true;
                break;
            default:
                return false;
        }
        if (deadline.hasExpired()) return false;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, longest_pause);
    }
    return true;
}

QString working_file_lock_path(const QDir& directory, const QString& name) {
    return directory.filePath(name + QStringLiteral(".lock"));
}

}  // namespace velmora
