#pragma once

#include <QFileDevice>
#include <QString>

// What makes a change of a working file survive a power cut once reported done: its bytes
// forced to the disk, and the folder's names after a file was made or renamed in it.

namespace velmora {

// Forces the bytes written through the open `file`, Qt's buffer first, to the disk (fdatasync;
// FlushFileBuffers on Windows), so that a power cut after it returns cannot lose them.
bool sync_to_disk(QFileDevice& file);

// Forces the names of `folder` to the disk after a file was made or renamed in it. Nothing
// on Windows, whose moves are written through (move_over).
bool sync_folder(const QString& folder);

enum class MoveOver {
    moved,    // `target` now holds the new content, on the disk
    refused,  // this user may not replace `target` (another user's file in a folder with
              // the sticky bit), or, on Windows, another program kept it open too long
    failed,
};

// Replaces `target` by `source`, a file of the same folder, in one step: after a kill at
// any moment `target` holds the former content or the new one. Once moved, the change is
// on the disk: renamed, then the folder synced on POSIX; moved with write-through on
// Windows, where a target that another program is reading is tried again for a moment.
MoveOver move_over(const QString& source, const QString& target);

}  // namespace velmora
