#include "files/file_reading.h"

#include <QFile>
#include <QFileInfo>

namespace velmora::detail {

// Through Qt, by a status query of the name first, so that a pipe is refused before it is
// opened.
FileRead read_file_once(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile())
        return {info.exists() || info.isSymbolicLink() ? FileRead::unreadable : FileRead::missing,
                {},
                {FileFault::special_file}};
    QFile file(path);
    // Unbuffered: the bytes go straight into the result.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {FileRead::not_opened, {}, last_system_fault()};
    return file_read_of(read_by_status_size(
        info.size(), [&](char* data, qint64 count) { return file.read(data, count); }));
}

}  // namespace velmora::detail
