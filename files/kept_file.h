#pragma once

#include "engine/failure.h"
#include "files/file_stamp.h"

#include <QByteArray>
#include <QDir>
#include <QString>

#include <chrono>
#include <optional>

namespace velmora {

// How recent a file's last change may be, seen from its reading, for its stamp to be
// trusted: above the tick of any file system's clock (FAT dates writes to 2 s) and above
// the lag of the clock that dates changes behind the one that dates readings.
inline constexpr std::chrono::seconds file_time_granularity{2};

// Whether a file whose status gave `stamp` just after `read_at`, and which was read then,
// has surely not changed since while its stamp stays the same. A change made later gets a
// later change time, which differs from the stamp's unless the stamp's change lies within
// file_time_granularity of the reading. A file system that keeps change times in whole
// seconds or keeps none cannot tell its changes apart at all. Nothing is always trusted.
bool is_stamp_trusted(const FileStamp& stamp, std::chrono::system_clock::time_point read_at);

// A working file as last read, with what tells whether it still holds. Lives as long as
// the program's working files (one per window, one per velmora-eval run).
struct KeptFile {
    std::optional<FileStamp> stamp;  // the version read; nullopt when nothing is kept
    std::chrono::system_clock::time_point read_at;
    std::optional<QByteArray> bytes;  // nullopt for a missing file
};

// Brings `kept` up to date with the working file `name` of `directory`, so that its bytes
// are what read_working_file would give now: they are read again unless one status query
// gives the stamp of the version kept, and that stamp is trusted. True when they were read
// again (they may be the same); a failure of read_working_file leaves nothing kept.
Expected<bool> refresh_kept_file(const QDir& directory, const QString& name, FailureKind kind,
                                 KeptFile& kept);

}  // namespace velmora
