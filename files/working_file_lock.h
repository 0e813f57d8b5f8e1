#pragma once

#include "engine/failure.h"

#include <QDir>
#include <QLockFile>
#include <QString>

namespace velmora {

// Takes the lock of the working file `name`: the file "name.lock" beside it, which every
// program working in the folder (a second window, velmora-eval) takes before it changes the
// file. Waits a few seconds for another holder; a lock left by a program that died is taken
// over. Returns false when the lock stays held. A folder that refuses new files gives no
// lock and true: nobody can take one there.
bool take_working_file_lock(QLockFile& lock);

// The lock file guarding the working file `name` of `directory`.
QString working_file_lock_path(const QDir& directory, const QString& name);

// Runs `change` (returning an Expected) while holding the lock of the working file `name`,
// so that its read, change and write are not interleaved with another program's. `busy` is
// returned when the lock stays held by another program.
template <typename Change>
auto while_locked(const QDir& directory, const QString& name, std::unexpected<Failure> busy,
                  Change&& change) -> decltype(change()) {
    QLockFile lock(working_file_lock_path(directory, name));
    if (!take_working_file_lock(lock)) return busy;
    return change();
}

}  // namespace velmora
