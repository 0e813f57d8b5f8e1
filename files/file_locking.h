#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <chrono>

// The system's locks as each platform takes them (file_locking_posix.cpp,
// file_locking_windows.cpp), for working_file_lock.cpp.
namespace velmora::detail {

enum class LockTry { taken, held_elsewhere, not_kept };

// One try, without waiting, at the exclusive lock of the open `file`.
LockTry try_lock_file(QFile& file);

// Drops the lock try_lock_file took on the open `file`.
void unlock_file(QFile& file);

// Waits at most `bound` for the exclusive lock of the open `file`, which another program
// holds: taken once it is released, held_elsewhere when it still is after `bound`.
LockTry wait_for_lock(QFile& file, std::chrono::milliseconds bound);

// Opens into `lock` what the lock of the working file `name` of `directory` is taken through
// (take_working_file_lock); false when it cannot be opened.
bool open_lock_of(const QDir& directory, const QString& name, QFile& lock);

}  // namespace velmora::detail
