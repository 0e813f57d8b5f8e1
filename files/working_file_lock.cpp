#include "files/working_file_lock.h"

#include "files/file_locking.h"

#include <chrono>
#include <utility>

namespace velmora {
namespace {

// A save or a log record takes milliseconds; a whole 2 MB memory file or a long record on a
// slow disk well under a second. A live holder is waited for this long before the change
// fails; a dead one holds nothing.
constexpr std::chrono::milliseconds lock_wait{5000};

// A plain pointer: no thread-local storage to destroy as a thread ends.
thread_local const LockWaitNotice* this_thread_notice = nullptr;

}  // namespace

bool lock_open_file(QFile& file) {
    using detail::LockTry;
    const LockTry first = detail::try_lock_file(file);
    if (first != LockTry::held_elsewhere) return true;
    if (this_thread_notice != nullptr) (*this_thread_notice)();
    return detail::wait_for_lock(file, lock_wait) != LockTry::held_elsewhere;
}

const LockWaitNotice* set_lock_wait_notice(const LockWaitNotice* notice) {
    return std::exchange(this_thread_notice, notice);
}

void unlock_open_file(QFile& file) {
    detail::unlock_file(file);
}

QString working_file_lock_path(const QDir& directory, const QString& name) {
    return directory.filePath(name + QStringLiteral(".lock"));
}

LockTaking take_working_file_lock(const QDir& directory, const QString& name, QFile& lock) {
    if (!detail::open_lock_of(directory, name, lock)) return LockTaking::not_opened;
    return lock_open_file(lock) ? LockTaking::taken : LockTaking::held_elsewhere;
}

}  // namespace velmora
