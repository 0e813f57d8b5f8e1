/*
 * Forces written bytes and renamed names to the disk through POSIX calls. move_over ends in
 * sync_folder, so a rename counts as done only once its folder is synced too.
 */
#include "files/durable_writes.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace velmora {

bool sync_to_disk(QFileDevice& file) {
    return file.flush() && fdatasync(file.handle()) == 0;
}

bool sync_folder(const QString& folder) {
    const int descriptor =
        open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return false;
    const bool synced = fsync(descriptor) == 0;
    close(descriptor);
    return synced;
}

MoveOver move_over(const QString& source, const QString& target) {
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) !=
        0)
        return errno == EPERM || errno == EACCES ? MoveOver::refused : MoveOver::failed;
    // When this sync fails the rename has already happened, so after failed `target` may hold the
    // new content.
    return sync_folder(QFileInfo(target).absolutePath()) ? MoveOver::moved : MoveOver::failed;
}

}  // namespace velmora
