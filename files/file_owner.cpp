#include "files/file_owner.h"

#include <QFile>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace velmora {

bool give_former_owner_and_mode(QFileDevice& written, const QString& former_path) {
#ifdef Q_OS_WIN
    static_cast<void>(written);
    static_cast<void>(former_path);
    return true;
#else
    struct stat former {};
    struct stat created {};
    const int handle = written.handle();
    if (stat(QFile::encodeName(former_path).constData(), &former) != 0) return true;
    if (fstat(handle, &created) != 0) return false;
    if (former.st_uid != created.st_uid || former.st_gid != created.st_gid) {
        // Only a privileged program may give a file away; any owner may give it one of its
        // own groups.
        const bool given = fchown(handle, former.st_uid, former.st_gid) == 0 ||
                           fchown(handle, static_cast<uid_t>(-1), former.st_gid) == 0;
        if (!given) return false;
    }
    // After the owner, which clears the set-id bits.
    constexpr mode_t permission_bits = 07777;
    if ((former.st_mode & permission_bits) != (created.st_mode & permission_bits) &&
        fchmod(handle, former.st_mode & permission_bits) != 0)
        return false;
    return true;
#endif
}

}  // namespace velmora
