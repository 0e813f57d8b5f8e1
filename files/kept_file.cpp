#include "files/kept_file.h"

#include "files/text_lines.h"

#include <algorithm>

namespace velmora {

bool is_stamp_trusted(const FileStamp& stamp, std::chrono::system_clock::time_point read_at) {
    using std::chrono::nanoseconds;
    if (!stamp.exists) return true;
    constexpr std::int64_t second_ns = 1'000'000'000;
    // No change time, or one in whole seconds: changes within one second look alike.
    if (stamp.changed_ns % second_ns == 0) return false;
    const std::int64_t read_ns =
        std::chrono::duration_cast<nanoseconds>(read_at.time_since_epoch()).count();
    const std::int64_t last_change_ns = std::max(stamp.modified_ns, stamp.changed_ns);
    return read_ns - last_change_ns > nanoseconds(file_time_granularity).count();
}

Expected<bool> refresh_kept_file(const QDir& directory, const QString& name, FailureKind kind,
                                 KeptFile& kept) {
    // The clock first, then the status, then the bytes: whatever changes the file after the
    // clock is read shows in its status, or finds the stamp not trusted.
    const auto read_at = std::chrono::system_clock::now();
    const std::optional<FileStamp> stamp = stamp_of_file(directory.filePath(name));
    if (stamp && kept.stamp == stamp && is_stamp_trusted(*stamp, kept.read_at)) return false;

    auto bytes = read_working_file(directory, name, kind);
    if (!bytes) {
        kept = {};
        return std::unexpected(bytes.error());
    }
    // A file changed between the status and the reading may not match its stamp: such
    // bytes are handed out but not kept.
    const bool matches = stamp && stamp->exists == bytes->has_value() &&
                         (!*bytes || (*bytes)->size() == stamp->size);
    kept = {matches ? stamp : std::nullopt, read_at, std::move(*bytes)};
    return true;
}

}  // namespace velmora
