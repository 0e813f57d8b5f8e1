#include "files/text_lines.h"

#include "files/file_messages.h"
#include "files/file_reading.h"
#include "files/followed_links.h"
#include "files/retry.h"

#include <QFile>
#include <QStringDecoder>

#include <chrono>
#include <optional>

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

constexpr RetryPauses busy_file_pauses{std::chrono::milliseconds(5), std::chrono::milliseconds(5)};

}  // namespace

Expected<std::optional<QByteArray>> read_working_file(const QDir& directory, const QString& name,
                                                      FailureKind kind) {
    using detail::FileRead;
    const std::expected<QString, FileFault> followed = followed_working_file(directory, name);
    if (!followed)
        return fail(kind, messages::with_cause(messages::cannot_read_file(name), followed.error()));
    const QString& path = *followed;
    FileRead read = retry_until_deadline(
        busy_file_retry_time(), busy_file_pauses, [&] { return detail::read_file_once(path); },
        [](const FileRead& tried) { return tried.status == FileRead::not_opened; });
    switch (read.status) {
        case FileRead::read:
            break;
        case FileRead::missing:
            // A link of this user's that leads nowhere is no missing file.
            if (path != directory.filePath(name))
                return fail(kind, messages::cannot_read_file(name));
            return std::optional<QByteArray>();
        case FileRead::not_opened:
        case FileRead::unreadable:
            return fail(kind, messages::with_cause(messages::cannot_read_file(name), read.fault));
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
