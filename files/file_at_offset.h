#pragma once

#include <QByteArrayView>
#include <QFileDevice>

// Reading, writing and cutting an open file at a given offset, one system call each where
// the platform allows (file_at_offset_posix.cpp, file_at_offset_windows.cpp), without moving
// the position QFile reads and writes from: for a log kept open across many records.
namespace velmora {

// Reads `size` bytes at `offset` into `data`; false when fewer could be read.
bool read_at(QFileDevice& file, qint64 offset, char* data, qint64 size);

// Writes all of `bytes` at `offset`; false when the system took fewer (a full disk, a file
// size limit), some of them perhaps written.
bool write_at(QFileDevice& file, qint64 offset, QByteArrayView bytes);

// Cuts the file, or lengthens it with NUL bytes, to `size` bytes.
bool cut_to(QFileDevice& file, qint64 size);

}  // namespace velmora
