#include "files/file_reading.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace velmora::detail {

// One open (which a pipe cannot hold up), one status query, one read, one close; a name
// that leads nowhere (a dangling or looping link) is told apart from a missing file by a
// further query, made only then.
FileRead read_file_once(const QString& path) {
    const QByteArray native_path = QFile::encodeName(path);
    // Not through a link: the path given is the one followed_working_file checked.
    const int descriptor =
        ::open(native_path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0) {
        const FileFault fault = last_system_fault();
        struct stat link_status;
        const bool missing = errno == ENOENT && ::lstat(native_path.constData(), &link_status) != 0;
        return {missing ? FileRead::missing : FileRead::not_opened, {}, fault};
    }
    struct stat status;
    std::optional<QByteArray> bytes;
    const bool regular = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    if (!regular) {
        ::close(descriptor);
        return {FileRead::unreadable, {}, {FileFault::special_file}};
    }
    {
        bytes = read_by_status_size(status.st_size, [&](char* data, qint64 count) {
            ssize_t got;
            do got = ::read(descriptor, data, static_cast<size_t>(count));
            while (got < 0 && errno == EINTR);
            return static_cast<qint64>(got);
        });
    }
    ::close(descriptor);
    return file_read_of(std::move(bytes));
}

}  // namespace velmora::detail
