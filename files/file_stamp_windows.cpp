#include "files/file_stamp.h"

#include <QDir>

#include <io.h>
#include <windows.h>

namespace velmora {
namespace {

// 100-nanosecond intervals between 1601-01-01 and 1970-01-01.
constexpr std::int64_t windows_epoch_offset = 116'444'736'000'000'000;

std::int64_t nanoseconds_of(LARGE_INTEGER time) {
    return time.QuadPart == 0 ? 0 : (time.QuadPart - windows_epoch_offset) * 100;
}

std::uint64_t combined(DWORD high, DWORD low) {
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

// The identity, size, times and attributes of the open `file`.
std::optional<FileStamp> stamp_of_handle(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION information;
    FILE_BASIC_INFO times;
    if (!GetFileInformationByHandle(file, &information) ||
        !GetFileInformationByHandleEx(file, FileBasicInfo, &times, sizeof(times)))
        return std::nullopt;
    return FileStamp{
        .exists = true,
        .device = information.dwVolumeSerialNumber,
        .file = combined(information.nFileIndexHigh, information.nFileIndexLow),
        .size = static_cast<std::int64_t>(
            combined(information.nFileSizeHigh, information.nFileSizeLow)),
        .modified_ns = nanoseconds_of(times.LastWriteTime),
        .changed_ns = nanoseconds_of(times.ChangeTime),
        .mode = information.dwFileAttributes,
    };
}

}  // namespace

// Opened for its attributes only, which no other program's sharing mode refuses, and
// asked for its identity and its times, the change time among them.
std::optional<FileStamp> stamp_of_file(const QString& path) {
    const std::wstring native_path = QDir::toNativeSeparators(path).toStdWString();
    const HANDLE file = CreateFileW(native_path.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A link leading nowhere is not found either; it still has attributes of its own.
        const bool missing = (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) &&
                             GetFileAttributesW(native_path.c_str()) == INVALID_FILE_ATTRIBUTES;
        return missing ? std::optional<FileStamp>(FileStamp{}) : std::nullopt;
    }
    const std::optional<FileStamp> stamp = stamp_of_handle(file);
    CloseHandle(file);
    return stamp;
}

std::optional<FileStamp> stamp_of_open_file(QFileDevice& file) {
    return stamp_of_handle(reinterpret_cast<HANDLE>(_get_osfhandle(file.handle())));
}

}  // namespace velmora
