#include "files/log_file.h"

#include "engine/messages.h"
#include "engine/number_text.h"
#include "files/text_lines.h"

#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

namespace velmora {
namespace {

// The log is written in the platform's default encoding, which is UTF-8 except on Windows.
QStringEncoder log_encoder() {
#ifdef Q_OS_WIN
    return QStringEncoder(QStringConverter::System, QStringConverter::Flag::Stateless);
#else
    return QStringEncoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
#endif
}

// The log file opened as `mode`, or a failure. Something other than a regular file is
// refused before opening, so a pipe named like the log never blocks.
Expected<void> open_log(QFile& file, QIODevice::OpenMode mode) {
    const QFileInfo info(file.fileName());
    if ((info.exists() && !info.isFile()) || !file.open(mode))
        return fail(FailureKind::log, messages::cannot_write_log(log_file_name));
    return {};
}

}  // namespace

Expected<void> log_calculation(const QDir& directory, QStringView typed_formula,
                               const Number& value) {
    auto value_text = canonical_text(value);
    if (!value_text) return std::unexpected(value_text.error());
    QString record =
        typed_formula.toString() + QStringLiteral(" = ") + value_text->replace(u'.', u',') + u'\n';
#ifdef Q_OS_WIN
    // A formula typed over several lines keeps its breaks, written as the platform's.
    record.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    record.replace(QStringLiteral("\n"), platform_line_break());
#endif
    QStringEncoder encoder = log_encoder();
    const QByteArray bytes = encoder.encode(record);
    if (encoder.hasError()) return fail(FailureKind::log, messages::log_encoding(log_file_name));

    // One unbuffered write per record; a short write is cut away again, so the log never
    // keeps half a record.
    QFile file(directory.filePath(log_file_name));
    if (auto opened =
            open_log(file, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
        !opened)
        return opened;
    const qint64 former_size = file.size();
    if (file.write(bytes) != bytes.size()) {
        file.resize(former_size);
        return fail(FailureKind::log, messages::cannot_write_log(log_file_name));
    }
    return {};
}

Expected<void> clear_log(const QDir& directory) {
    QFile file(directory.filePath(log_file_name));
    return open_log(file, QIODevice::WriteOnly | QIODevice::Truncate);
}

}  // namespace velmora
