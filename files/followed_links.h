#pragma once

#include "files/file_faults.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <expected>

// Symbolic links where the working files are, as a program writing into a folder that
// others may write must treat them.
namespace velmora {

// The path at which the working file `name` of `directory` is read and written. The name
// itself when it is no symbolic link (or nothing yet). A link is followed only where no one
// else could have made it: one owned by the user running the program, or by root; its
// target, when a link again, by the same rule, up to 8 links. A link anyone else made
// (another member of a group folder, another user of a sticky folder, the folder's owner) is
// refused: link_of_another_user, and nothing may be read or written through it. On Windows,
// where making a link takes a privilege, a link is followed.
std::expected<QString, FileFault> followed_working_file(const QDir& directory, const QString& name);

// Opens the existing file at `path` into `file` as `mode` without following a symbolic link
// (a reparse point on Windows) in its place, nor waiting on a pipe: the program's own
// files beside the working files, and a working file once followed. False, with the
// system's error for last_system_fault, when it cannot; link_loop for a link. `file` keeps
// no name: callers that need the path keep it.
bool open_without_following(QFile& file, const QString& path, QIODevice::OpenMode mode);

}  // namespace velmora
