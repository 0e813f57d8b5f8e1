#include "files/file_at_offset.h"

#include <unistd.h>

#include <cerrno>

namespace velmora {

bool read_at(QFileDevice& file, qint64 offset, char* data, qint64 size) {
    while (size > 0) {
        const ssize_t got = ::pread(file.handle(), data, static_cast<size_t>(size), offset);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        data += got;
        offset += got;
        size -= got;
    }
    return true;
}

bool write_at(QFileDevice& file, qint64 offset, QByteArrayView bytes) {
    const char* data = bytes.data();
    qint64 size = bytes.size();
    while (size > 0) {
        const ssize_t written = ::pwrite(file.handle(), data, static_cast<size_t>(size), offset);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        offset += written;
        size -= written;
    }
    return true;
}

bool cut_to(QFileDevice& file, qint64 size) {
    int result;
    do result = ::ftruncate(file.handle(), static_cast<off_t>(size));
    while (result != 0 && errno == EINTR);
    return result == 0;
}

}  // namespace velmora
