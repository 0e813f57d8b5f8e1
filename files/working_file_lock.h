#pragma once

#include "engine/failure.h"
#include "files/file_messages.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <functional>

namespace velmora {

// Locks are the system's: held on an open file until it is closed, and dropped by the
// system when the holding program ends, however it ends (killed, crashed, power cut). What
// the locked file holds, who made it and who may write it do not matter, so a lock left by
// anyone never blocks anyone.

// Takes the exclusive lock of the open `file` (opened for reading, writing or both), waiting
// for another program holding it at most a few seconds. True once held, and true without a
// lock where the file system keeps no locks; false when another program still holds it. The
// lock lasts until `file` is closed.
bool lock_open_file(QFile& file);

// Drops the lock that lock_open_file took on `file`, which stays open.
void unlock_open_file(QFile& file);

// A notice called once per lock taken on this thread that is found held by another program,
// before the wait: what lets a test know that a change is waiting for a lock.
using LockWaitNotice = std::function<void()>;

// Sets this thread's notice (none for nullptr), which must outlive its setting, and returns
// the former one.
const LockWaitNotice* set_lock_wait_notice(const LockWaitNotice* notice);

// The file whose lock guards the working file `name` of `directory` on Windows, where a
// file replaced whole cannot carry its own lock and a folder cannot be locked. It stays in
// the folder once made: a lock file removed while another program waits on it would let
// two programs hold "the" lock.
QString working_file_lock_path(const QDir& directory, const QString& name);

enum class LockTaking { taken, held_elsewhere, not_opened };

// Takes the lock guarding the working file `name` into `lock`: on POSIX systems the lock of
// the folder itself, opened for reading, which every user of the folder can open and no
// program has to make, so that no kill can leave it closed to anyone; on Windows that of
// the lock file (working_file_lock_path), made by the first change, whose permissions are
// the folder's. held_elsewhere when another program still holds it after the wait;
// not_opened when the folder or lock file cannot be opened: the change must not go on.
LockTaking take_working_file_lock(const QDir& directory, const QString& name, QFile& lock);

// Runs `change` (returning an Expected) while holding the lock of the working file `name`,
// so that its read, change and write are not interleaved with another program's. `busy` is
// returned when the lock stays held by another program, a failure of the same kind naming
// the file when the lock cannot be taken at all.
template <typename Change>
auto while_locked(const QDir& directory, const QString& name, std::unexpected<Failure> busy,
                  Change&& change) -> decltype(change()) {
    QFile lock;
    switch (take_working_file_lock(directory, name, lock)) {
        case LockTaking::taken:
            return change();
        case LockTaking::held_elsewhere:
            return fail(
                busy.error().kind,
                messages::with_cause(busy.error().message, {FileFault::held_by_another_program}));
        case LockTaking::not_opened:
            break;
    }
    return fail(busy.error().kind,
                messages::with_cause(messages::cannot_lock_file(name), last_system_fault()));
}

}  // namespace velmora
