#pragma once

#include "engine/failure.h"

#include <QDir>
#include <QFile>
#include <QString>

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

// The lock file guarding the working file `name` of `directory`, for a file that is
// replaced whole and so cannot carry its own lock. It stays in the folder once made: a lock
// file removed while another program waits on it would let two programs hold "the" lock.
QString working_file_lock_path(const QDir& directory, const QString& name);

// Opens the lock file of `name` (made readable by everyone, so that every user of a shared
// folder can lock through it) and takes its lock into `lock_file`. False when the lock stays
// held by another program. A lock file that can be neither made nor opened gives no lock
// and true: in a folder that refuses new files nobody can take one.
bool take_working_file_lock(const QDir& directory, const QString& name, QFile& lock_file);

// Runs `change` (returning an Expected) while holding the lock of the working file `name`,
// so that its read, change and write are not interleaved with another program's. `busy` is
// returned when the lock stays held by another program.
template <typename Change>
auto while_locked(const QDir& directory, const QString& name, std::unexpected<Failure> busy,
                  Change&& change) -> decltype(change()) {
    QFile lock_file;
    if (!take_working_file_lock(directory, name, lock_file)) return busy;
    return change();
}

}  // namespace velmora
