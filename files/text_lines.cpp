#include "files/text_lines.h"

#include "files/file_messages.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace velmora {

namespace {

// How long a file that another program has in hand is tried again. On Windows a file cannot
// be opened while another program replaces it (a second window or velmora-eval in the same
// folder), which lasts milliseconds; elsewhere this never happens, and a failure is final.
std::chrono::milliseconds busy_file_retry_time() {
#ifdef Q_OS_WIN
    return std::chrono::milliseconds(2000);
#else
    return std::chrono::milliseconds(0);
#endif
}

constexpr std::chrono::milliseconds busy_file_pause{5};

// One attempt at reading a working file.
struct FileRead {
    enum Status {
        read,        // `bytes` holds the file, cut one byte past max_working_file_bytes
        missing,     // nothing by that name
        not_opened,  // a file that could not be opened, perhaps only for a moment
        unreadable,  // not a regular file, a link that leads nowhere, or a failed read
    } status;
    QByteArray bytes;
};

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

// Reads the file at `path` with as few system calls as the platform allows. On POSIX
// systems: one open (which a pipe cannot hold up), one status query, one read, one close;
// a name that leads nowhere (a dangling or looping link) is told apart from a missing file
// by a further query, made only then. On Windows through Qt, by a status query of the name
// first, so that a pipe is refused before it is opened.
FileRead read_file_once(const QString& path) {
#ifdef Q_OS_WIN
    const QFileInfo info(path);
    if (!info.isFile())
        return {info.exists() || info.isSymbolicLink() ? FileRead::unreadable : FileRead::missing,
                {}};
    QFile file(path);
    // Unbuffered: the bytes go straight into the result.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return {FileRead::not_opened, {}};
    std::optional<QByteArray> bytes = read_by_status_size(
        info.size(), [&](char* data, qint64 count) { return file.read(data, count); });
#else
    const QByteArray native_path = QFile::encodeName(path);
    const int descriptor = ::open(native_path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        struct stat link_status;
        const bool missing = errno == ENOENT && ::lstat(native_path.constData(), &link_status) != 0;
        return {missing ? FileRead::missing : FileRead::not_opened, {}};
    }
    struct stat status;
    std::optional<QByteArray> bytes;
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        bytes = read_by_status_size(status.st_size, [&](char* data, qint64 count) {
            ssize_t got;
            do got = ::read(descriptor, data, static_cast<size_t>(count));
            while (got < 0 && errno == EINTR);
            return static_cast<qint64>(got);
        });
    }
    ::close(descriptor);
#endif
    if (!bytes) return {FileRead::unreadable, {}};
    return {FileRead::read, std::move(*bytes)};
}

}  // namespace

Expected<std::optional<QByteArray>> read_working_file(const QDir& directory, const QString& name,
                                                      FailureKind kind) {
    const QString path = directory.filePath(name);
    FileRead read = read_file_once(path);
    if (read.status == FileRead::not_opened) {
        const QDeadlineTimer deadline(busy_file_retry_time());
        while (read.status == FileRead::not_opened && !deadline.hasExpired()) {
            std::this_thread::sleep_for(busy_file_pause);
            read = read_file_once(path);
        }
    }
    switch (read.status) {
        case FileRead::read:
            break;
        case FileRead::missing:
            return std::optional<QByteArray>();
        case FileRead::not_opened:
        case FileRead::unreadable:
            return fail(kind, messages::cannot_read_file(name));
    }
    if (read.bytes.size() > max_working_file_bytes)
        return fail(kind, messages::file_too_large(name, max_working_file_bytes / (1024 * 1024)));
    return std::optional<QByteArray>(std::move(read.bytes));
}

DecodedText decode_utf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    return {std::move(text), !decoder.hasError()};
}

QString platform_line_break() {
#ifdef Q_OS_WIN
    return QStringLiteral("\r\n");
#else
    return QStringLiteral("\n");
#endif
}

QString with_platform_line_breaks(QStringView text) {
    const QString line_break = platform_line_break();
    QString written;
    written.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\n' && text[i] != u'\r') {
            written.append(text[i]);
            continue;
        }
        written.append(line_break);
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    }
    return written;
}

}  // namespace velmora
