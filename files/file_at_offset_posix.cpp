#include "files/file_at_offset.h"

#include <unistd.h>

#include <cerrno>

namespace velmora {
namespace {

// Calls `transfer(done, count)` for the `count` bytes left after the first `done`, again
// after a signal or a part, until all `size` are done; false when a call takes none.
template <typename Transfer>
bool transfer_all(qint64 size, Transfer&& transfer) {
    for (qint64 done = 0; done < size;) {
        const ssize_t count = transfer(done, static_cast<size_t>(size - done));
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        done += count;
    }
    return true;
}

}  // namespace

bool read_at(QFileDevice& file, qint64 offset, char* data, qint64 size) {
    return transfer_all(size, [&](qint64 done, size_t count) {
        return ::pread(file.handle(), data + done, count, offset + done);
    });
}

bool write_at(QFileDevice& file, qint64 offset, QByteArrayView bytes) {
    return transfer_all(bytes.size(), [&](qint64 done, size_t count) {
        return ::pwrite(file.handle(), bytes.data() + done, count, offset + done);
    });
}

bool cut_to(QFileDevice& file, qint64 size) {
    int result;
    do result = ::ftruncate(file.handle(), static_cast<off_t>(size));
    while (result != 0 && errno == EINTR);
    return result == 0;
}

}  // namespace velmora
