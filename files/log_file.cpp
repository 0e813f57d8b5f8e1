#include "files/log_file.h"

#include "engine/messages.h"
#include "engine/number_text.h"
#include "files/default_encoding.h"
#include "files/text_lines.h"

#include <QFile>
#include <QFileInfo>

namespace velmora {
namespace {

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
    // A formula typed over several lines keeps its breaks, written as the platform's.
    const QString record = with_platform_line_breaks(typed_formula) + QStringLiteral(" = ") +
                           value_text->replace(u'.', u',') + platform_line_break();
    const std::optional<QByteArray> encoded = encode_in_default_encoding(record);
    if (!encoded) return fail(FailureKind::log, messages::log_encoding(log_file_name));
    const QByteArray& bytes = *encoded;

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
