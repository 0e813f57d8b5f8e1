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

}  // namespace velmora
