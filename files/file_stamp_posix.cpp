#include "files/file_stamp.h"

#include <QFile>

#include <sys/stat.h>

#include <cerrno>

namespace velmora {
namespace {

std::int64_t nanoseconds_of(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

FileStamp stamp_of_status(const struct stat& status) {
    return FileStamp{
        .exists = true,
        .device = static_cast<std::uint64_t>(status.st_dev),
        .file = static_cast<std::uint64_t>(status.st_ino),
        .size = static_cast<std::int64_t>(status.st_size),
        .modified_ns = nanoseconds_of(status.st_mtim),
        .changed_ns = nanoseconds_of(status.st_ctim),
        .mode = static_cast<std::uint32_t>(status.st_mode),
    };
}

}  // namespace

// The name itself first: a missing file or a plain file costs that one query, and only a
// link is followed by a second one.
std::optional<FileStamp> stamp_of_file(const QString& path) {
    const QByteArray native_path = QFile::encodeName(path);
    struct stat status;
    if (::lstat(native_path.constData(), &status) != 0)
        return errno == ENOENT ? std::optional<FileStamp>(FileStamp{}) : std::nullopt;
    if (S_ISLNK(status.st_mode) && ::stat(native_path.constData(), &status) != 0)
        return std::nullopt;
    return stamp_of_status(status);
}

std::optional<FileStamp> stamp_of_open_file(QFileDevice& file) {
    struct stat status;
    if (::fstat(file.handle(), &status) != 0) return std::nullopt;
    return stamp_of_status(status);
}

}  // namespace velmora
