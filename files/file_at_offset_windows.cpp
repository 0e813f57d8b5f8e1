#include "files/file_at_offset.h"

#include <io.h>
#include <windows.h>

#include <algorithm>

namespace velmora {
namespace {

HANDLE handle_of(QFileDevice& file) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
}

// The offset of a positioned read or write.
OVERLAPPED at(qint64 offset) {
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return position;
}

constexpr qint64 largest_transfer = 1 << 30;

}  // namespace

// ReadFile and WriteFile at an offset move the handle's position, which the C library and
// QFile keep for themselves: it is put back.
bool read_at(QFileDevice& file, qint64 offset, char* data, qint64 size) {
    const HANDLE handle = handle_of(file);
    LARGE_INTEGER kept{};
    if (!SetFilePointerEx(handle, LARGE_INTEGER{}, &kept, FILE_CURRENT)) return false;
    bool read = true;
    while (read && size > 0) {
        OVERLAPPED position = at(offset);
        DWORD got = 0;
        read = ReadFile(handle, data, static_cast<DWORD>(std::min(size, largest_transfer)), &got,
                        &position) &&
               got > 0;
        data += got;
        offset += got;
        size -= got;
    }
    return SetFilePointerEx(handle, kept, nullptr, FILE_BEGIN) && read;
}

bool write_at(QFileDevice& file, qint64 offset, QByteArrayView bytes) {
    const HANDLE handle = handle_of(file);
    LARGE_INTEGER kept{};
    if (!SetFilePointerEx(handle, LARGE_INTEGER{}, &kept, FILE_CURRENT)) return false;
    const char* data = bytes.data();
    qint64 size = bytes.size();
    bool written = true;
    while (written && size > 0) {
        OVERLAPPED position = at(offset);
        DWORD count = 0;
        written = WriteFile(handle, data, static_cast<DWORD>(std::min(size, largest_transfer)),
                            &count, &position) &&
                  count > 0;
        data += count;
        offset += count;
        size -= count;
    }
    return SetFilePointerEx(handle, kept, nullptr, FILE_BEGIN) && written;
}

bool cut_to(QFileDevice& file, qint64 size) {
    return _chsize_s(file.handle(), size) == 0;
}

}  // namespace velmora
