#pragma once

#include "files/file_faults.h"
#include "files/text_lines.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <optional>

// One reading of a working file, implemented once per platform (file_reading_posix.cpp,
// file_reading_windows.cpp) for read_working_file.
namespace velmora::detail {

// One attempt at reading a working file.
struct FileRead {
    enum Status {
        read,        // `bytes` holds the file, cut one byte past max_working_file_bytes
        missing,     // nothing by that name
        not_opened,  // a file that could not be opened, perhaps only for a moment
        unreadable,  // not a regular file, a link that leads nowhere, or a failed read
    } status;
    QByteArray bytes;
    FileFault fault = {};  // why it was not opened or read
};

// Reads the file at `path` with as few system calls as the platform allows.
FileRead read_file_once(const QString& path);

// The bytes that `read_some(data, count)` gives (0 at the end, -1 on failure) for a file
// whose status gave `size` bytes: a buffer of that size and one byte more, so that a short
// file costs a short buffer and a single read, then more up to one byte past the bound if
// the file grew meanwhile. nullopt when a read fails.
template <typename ReadSome>
std::optional<QByteArray> read_by_status_size(qint64 size, ReadSome&& read_some) {
    QByteArray bytes(std::min(std::max<qint64>(size, 0), max_working_file_bytes) + 1,
                     Qt::Uninitialized);
    qint64 count = 0;
    for (;;) {
        const qint64 got = read_some(bytes.data() + count, bytes.size() - count);
        if (got < 0) return std::nullopt;
        count += got;
        // A read that fell short of its request at or past the status size is the end.
        const bool ended = got == 0 || (count >= size && count < bytes.size());
        if (ended || count > max_working_file_bytes) break;
        if (count == bytes.size()) bytes.resize(max_working_file_bytes + 1);
    }
    bytes.resize(count);
    return bytes;
}

// What one reading gave: `bytes` read, or the file unreadable when they are nullopt.
inline FileRead file_read_of(std::optional<QByteArray> bytes) {
    if (!bytes) return {FileRead::unreadable, {}, last_system_fault()};
    return {FileRead::read, std::move(*bytes)};
}

}  // namespace velmora::detail
