#pragma once

#include <QFileDevice>
#include <QString>

namespace velmora {

// Gives the new file being written through `written` the group and mode of the file at
// `former_path`, and its owner where this program may change owners, so that every user who
// could read or write the former file can go on with the new one (a group sharing a folder,
// above all). True when there is no former file, nothing differs, or all was given; false
// when the group or the mode could not be given. On Windows a new file takes the folder's
// inherited permissions, and nothing is done.
bool give_former_owner_and_mode(QFileDevice& written, const QString& former_path);

// Gives the file just made through `made` in `folder`, whatever mode it was made with, the
// mode a new file gets from this program's file mode mask, widened for the access the
// folder's other users need to go on with it: the folder's group, and read and write for
// it, in a folder its group may write (group-writable, or setgid); read and write for all in
// a folder open to all. Nothing on
// Windows, where a new file takes the folder's inherited permissions. False when the mode could not
// be given.
bool give_folder_users_access(QFileDevice& made, const QString& folder);

// Makes the empty file `path`, with the access give_folder_users_access gives, in a way no
// kill can leave with a narrower access: made without a name, given its mode, then linked
// in place, and the folder synced. Where the file system makes no file without a name, it
// is made and then given its mode. True when the file exists afterwards, made by this call
// or by another program meanwhile.
bool make_shared_file(const QString& path);

}  // namespace velmora
