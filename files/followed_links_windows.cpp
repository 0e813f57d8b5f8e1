/*
 * Turns a link's name into its target's path, and opens a path only once its attributes show
 * neither a reparse point nor a directory.
 */
#include "files/followed_links.h"

#include <QFileInfo>

#include <windows.h>

namespace velmora {

std::expected<QString, FileFault> followed_working_file(const QDir& directory,
                                                        const QString& name) {
    const QFileInfo info(directory.filePath(name));
    if (!info.isSymLink()) return info.filePath();
    // Empty when the target does not exist; the path the link names is then returned instead.
    const QString target = info.canonicalFilePath();
    return target.isEmpty() ? info.symLinkTarget() : target;
}

bool open_without_following(QFile& file, const QString& path, QIODevice::OpenMode mode) {
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    const DWORD attributes = GetFileAttributesW(native.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        // Set by hand, since the attribute query succeeded and left no error to report.
        SetLastError(ERROR_CANT_RESOLVE_FILENAME);
        return false;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        SetLastError(ERROR_DIRECTORY);
        return false;
    }
    file.setFileName(path);
    // Without ExistingOnly, a writing mode would create a missing file.
    return file.open(mode | QIODevice::ExistingOnly);
}

}  // namespace velmora
