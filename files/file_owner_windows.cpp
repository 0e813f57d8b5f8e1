#include "files/file_owner.h"

#include <QFile>

// A new Windows file takes the permissions its folder gives to new files: there is nothing
// to give it.

namespace velmora {

bool give_former_owner_and_mode(QFileDevice&, const QString&) {
    return true;
}

bool give_folder_users_access(QFileDevice&, const QString&) {
    return true;
}

bool make_shared_file(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadWrite) || QFile::exists(path);
}

}  // namespace velmora
