#pragma once

#include "files/file_stamp.h"
#include "files/kept_file.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <thread>

namespace velmora::test_support {

// Waits until a reading made now trusts the stamp of each file of `paths`, as a reading
// made long after their last change does: at most file_time_granularity and a second,
// after which a file system that keeps no precise change time will never trust them.
inline void await_trusted_stamps(const QStringList& paths) {
    const auto give_up =
        std::chrono::steady_clock::now() + file_time_granularity + std::chrono::seconds(1);
    const auto trusted = [](const QString& path) {
        const std::optional<FileStamp> stamp = stamp_of_file(path);
        return stamp && is_stamp_trusted(*stamp, std::chrono::system_clock::now());
    };
    while (!std::ranges::all_of(paths, trusted) && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

}  // namespace velmora::test_support
