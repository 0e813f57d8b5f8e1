#include "files/text_lines.h"

#include "engine/messages.h"
#include "files/file_owner.h"
#include "files/file_reading.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <chrono>
#include <optional>
#include <thread>

namespace velmora {

namespace {

// How long a file that another program has in hand is tried again. On Windows a file cannot
// be replaced while another program reads it, nor opened while another replaces it (a
// second window or velmora-eval in the same folder), which lasts milliseconds; elsewhere
// neither happens, and a failure is final.
std::chrono::milliseconds busy_file_retry_time() {
#ifdef Q_OS_WIN
    return std::chrono::milliseconds(2000);
#else
    return std::chrono::milliseconds(0);
#endif
}

constexpr std::chrono::milliseconds busy_file_pause{5};

enum class Replacement { done, refused_for_a_moment, access_not_kept, failed };

// Replaces the file at `path` by `content`, the new file taking the former one's group and
// mode (and owner where this program may).
Replacement replace_file(const QString& path, const QByteArray& content) {
    QSaveFile file(path);
    // A writable file in a folder that refuses new files is written in place.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return Replacement::failed;
    if (!give_former_owner_and_mode(file, path)) return Replacement::access_not_kept;
    if (file.write(content) == content.size() && file.commit()) return Replacement::done;
    // Only the final renaming over the file is refused for a moment; a file that cannot be
    // written (a directory, a full disk) fails at once.
    return file.error() == QFileDevice::RenameError ? Replacement::refused_for_a_moment
                                                    : Replacement::failed;
}

}  // namespace

Expected<std::optional<QByteArray>> read_working_file(const QDir& directory, const QString& name,
                                                      FailureKind kind) {
    using detail::FileRead;
    const QString path = directory.filePath(name);
    FileRead read = detail::read_file_once(path);
    if (read.status == FileRead::not_opened) {
        const QDeadlineTimer deadline(busy_file_retry_time());
        while (read.status == FileRead::not_opened && !deadline.hasExpired()) {
            std::this_thread::sleep_for(busy_file_pause);
            read = detail::read_file_once(path);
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

Expected<void> replace_working_file(const QDir& directory, const QString& name,
                                    const QByteArray& content, FailureKind kind) {
    // What the reader would refuse is not written: the former file stays readable.
    if (content.size() > max_working_file_bytes)
        return fail(kind,
                    messages::would_be_too_large(name, max_working_file_bytes / (1024 * 1024)));
    const QString path = directory.filePath(name);
    const QDeadlineTimer deadline(busy_file_retry_time());
    for (;;) {
        switch (replace_file(path, content)) {
            case Replacement::done:
                return {};
            case Replacement::access_not_kept:
                return fail(kind, messages::cannot_keep_access(name));
            case Replacement::refused_for_a_moment:
                if (!deadline.hasExpired()) break;
                [[fallthrough]];
            case Replacement::failed:
                return fail(kind, messages::cannot_write_file(name));
        }
        std::this_thread::sleep_for(busy_file_pause);
    }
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
