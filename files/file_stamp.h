#pragma once

#include <QFileDevice>
#include <QString>

#include <cstdint>
#include <optional>

namespace velmora {

// What tells one version of a file from another without reading it. Any change of the
// file's bytes, of its permissions, or its replacement by another file gives another stamp,
// except a change made within the same tick of the file system's clock as the previous one:
// see is_stamp_trusted (files/kept_file.h).
struct FileStamp {
    bool exists = false;       // false: nothing by that name, not even a link leading nowhere
    std::uint64_t device = 0;  // the volume's serial number on Windows
    std::uint64_t file = 0;    // the inode; the file index on Windows
    std::int64_t size = 0;
    std::int64_t modified_ns = 0;  // nanoseconds since 1970-01-01 UTC
    std::int64_t changed_ns = 0;   // status change; 0 where the file system keeps none
    std::uint32_t mode = 0;        // type and permission bits; attributes on Windows
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the file at `path` (following links), with one status query of the system
// where it allows; nullopt when the status cannot be had, which only a reading can explain
// (a link leading nowhere, a folder that cannot be searched).
std::optional<FileStamp> stamp_of_file(const QString& path);

// The stamp of the open `file`, with one status query; nullopt when it cannot be had.
std::optional<FileStamp> stamp_of_open_file(QFileDevice& file);

}  // namespace velmora
