#pragma once

#include "engine/failure.h"

#include <QByteArray>
#include <QDir>
#include <QString>

namespace velmora {

// Replaces the working file `name` of `directory` by `content`, run while holding the
// file's lock (working_file_lock.h). Once it returns without failure the content is on the
// disk, and no kill at any moment leaves the file torn or empty:
// - Usually a new copy, named after the file, a dot and six letters or digits, is written,
//   synced, then renamed over the file, and the folder synced. Copies left by killed saves
//   are removed first, since no other save can be writing one while the lock is held.
// - The new copy keeps the former file's group and mode (and owner where this program may);
//   a file made anew gets the access of give_folder_users_access (file_owner.h).
// - Where no new copy can be made (a folder that takes no new file), or it cannot keep the
//   former file's access, or the former file may not be replaced (another user's, in a
//   folder with the sticky bit), a former file this program may write is written in place:
//   the new content over the start in one write, padded with line breaks up to the former
//   length, then the file cut to the new length, so that the file always reads as the former
//   lines or the new ones (followed at most by empty lines). Otherwise the save fails.
// Failure of `kind` naming the file; content longer than max_working_file_bytes, which no
// reader would take, is refused.
Expected<void> replace_working_file(const QDir& directory, const QString& name,
                                    const QByteArray& content, FailureKind kind);

}  // namespace velmora
