#include "files/file_at_offset.h"

#include <io.h>
#include <windows.h>

#include <algorithm>

namespace velmora {
namespace {

constexpr qint64 largest_transfer = 1 << 30;

// Calls `transfer(handle, done, count, position)` for at most `count` of the bytes left after
// the first `done`, at their offset, until all `size` are done; false when a call fails or
// takes none. ReadFile and WriteFile at an offset move the handle's position, which the C
// library and QFile keep for themselves: it is put back.
template <typename Transfer>
bool transfer_all(QFileDevice& file, qint64 offset, qint64 size, Transfer&& transfer) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    LARGE_INTEGER kept{};
    if (!SetFilePointerEx(handle, LARGE_INTEGER{}, &kept, FILE_CURRENT)) return false;
    bool transferred = true;
    for (qint64 done = 0; transferred && done < size;) {
        OVERLAPPED position{};
        position.Offset = static_cast<DWORD>((offset + done) & 0xFFFFFFFF);
        position.OffsetHigh = static_cast<DWORD>((offset + done) >> 32);
        DWORD count = 0;
        transferred =
            transfer(handle, done, static_cast<DWORD>(std::min(size - done, largest_transfer)),
                     &count, &position) &&
            count > 0;
        done += count;
    }
    return SetFilePointerEx(handle, kept, nullptr, FILE_BEGIN) && transferred;
}

}  // namespace

bool read_at(QFileDevice& file, qint64 offset, char* data, qint64 size) {
    return transfer_all(file, offset, size,
                        [&](HANDLE handle, qint64 done, DWORD count, DWORD* got, OVERLAPPED* at) {
                            return ReadFile(handle, data + done, count, got, at) != 0;
                        });
}

bool write_at(QFileDevice& file, qint64 offset, QByteArrayView bytes) {
    return transfer_all(
        file, offset, bytes.size(),
        [&](HANDLE handle, qint64 done, DWORD count, DWORD* written, OVERLAPPED* at) {
            return WriteFile(handle, bytes.data() + done, count, written, at) != 0;
        });
}

bool cut_to(QFileDevice& file, qint64 size) {
    return _chsize_s(file.handle(), size) == 0;
}

}  // namespace velmora
