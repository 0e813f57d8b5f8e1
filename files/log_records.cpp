#include "files/log_records.h"

#include "engine/number_text.h"
#include "files/default_encoding.h"
#include "files/file_messages.h"
#include "files/followed_links.h"
#include "files/kept_file.h"
#include "files/log_file.h"
#include "files/log_repair.h"
#include "files/text_lines.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cmath>
#include <deque>

namespace velmora {
namespace {

const QString value_separator = QStringLiteral(" = ");

bool is_line_break(char byte) {
    return byte == '\n' || byte == '\r';
}

// The value of a record as the log writes it, canonical text with a decimal comma.
bool is_logged_value(QStringView text) {
    const QString with_point = text.toString().replace(u',', u'.');
    return with_point == u"nan" || !std::isnan(read_double(with_point));
}

// What one line of the log is to the history.
struct LogLine {
    enum Kind {
        record_end,    // "formula = value", perhaps the last line of a longer formula
        formula_line,  // no " = ": a line of a formula typed over several lines
        not_a_record,  // a NUL byte, an invalid byte, or " = " before no value
    } kind;
    QString formula;  // the line, or its part before " = "
    QString value;
};

LogLine read_log_line(QByteArrayView bytes) {
    if (bytes.contains('\0')) return {LogLine::not_a_record, {}, {}};
    std::optional<QString> text = decode_in_default_encoding(bytes);
    if (!text) return {LogLine::not_a_record, {}, {}};
    const qsizetype separator = text->lastIndexOf(value_separator);
    if (separator < 0) return {LogLine::formula_line, std::move(*text), {}};
    QString value = text->sliced(separator + value_separator.size()).trimmed();
    if (!is_logged_value(value)) return {LogLine::not_a_record, {}, {}};
    return {LogLine::record_end, text->first(separator), std::move(value)};
}

// The lines of `text` from the last to the first, each without its line end, as
// for_each_line (text_lines.h) gives them in the other order. `visit` returns false to stop.
template <typename Visit>
void for_each_line_backwards(QByteArrayView text, Visit&& visit) {
    qsizetype end = text.size();
    if (end == 0) return;
    // A line break at the very end starts no further line.
    if (text[end - 1] == '\n') --end;
    if (end > 0 && text[end - 1] == '\r' && (end == text.size() || text[end] == '\n')) --end;
    for (;;) {
        qsizetype start = end;
        while (start > 0 && !is_line_break(text[start - 1])) --start;
        if (!visit(text.sliced(start, end - start)) || start == 0) return;
        end = start - 1;
        if (text[end] == '\n' && end > 0 && text[end - 1] == '\r') --end;
    }
}

}  // namespace

Expected<LogRecord> log_record_of(QStringView typed_formula, const Number& value) {
    Expected<QString> value_text = canonical_text(value);
    if (!value_text) return std::unexpected(value_text.error());
    QStringList lines;
    for_each_line(typed_formula, [&](QStringView line) { lines.append(line.toString()); });
    return LogRecord{lines.join(u'\n'), value_text->replace(u'.', u',')};
}

QString record_text(const LogRecord& record) {
    return record.formula + value_separator + record.value;
}

std::vector<LogRecord> read_log_records(QByteArrayView tail, bool from_start, bool may_be_torn,
                                        qsizetype most_records) {
    // Read from the end, so that only the newest records are decoded.
    std::deque<LogRecord> records;
    std::optional<LogRecord> pending;  // a record end, and the formula lines found above it
    const auto take_pending = [&] {
        if (pending) records.push_front(std::move(*pending));
        pending.reset();
    };
    if (!from_start) {
        qsizetype first_break = 0;
        while (first_break < tail.size() && !is_line_break(tail[first_break])) ++first_break;
        const bool cr_lf = tail.sliced(first_break).startsWith("\r\n");
        tail = tail.sliced(std::min(first_break + (cr_lf ? 2 : 1), tail.size()));
    }
    constexpr QByteArrayView byte_order_mark = "\xEF\xBB\xBF";
    if (from_start && tail.startsWith(byte_order_mark)) tail = tail.sliced(byte_order_mark.size());
    bool last_line = true;
    const bool ends_with_break = !tail.isEmpty() && is_line_break(tail.back());
    for_each_line_backwards(tail, [&](QByteArrayView bytes) {
        const bool torn = last_line && may_be_torn && !ends_with_break;
        last_line = false;
        if (torn) return true;
        LogLine line = read_log_line(bytes);
        switch (line.kind) {
            case LogLine::record_end:
                take_pending();
                if (qsizetype(records.size()) >= most_records) return false;
                pending = LogRecord{std::move(line.formula), std::move(line.value)};
                break;
            case LogLine::formula_line:
                if (pending) pending->formula.prepend(line.formula + u'\n');
                break;
            case LogLine::not_a_record:
                // It ends the formula of the record below it, whose lines are all above.
                take_pending();
                break;
        }
        return true;
    });
    // The first record of a tail cut out of a longer log may miss its first lines.
    if (from_start) take_pending();
    std::vector<LogRecord> kept;
    kept.reserve(records.size());
    for (LogRecord& record : records) {
        record.formula = record.formula.trimmed();
        if (!record.formula.isEmpty()) kept.push_back(std::move(record));
    }
    return kept;
}

Expected<std::vector<LogRecord>> read_last_log_records(const QDir& directory,
                                                       LogReadBounds bounds) {
    // Through a link only where this user or root made it, as every working file.
    const std::expected<QString, FileFault> path = followed_working_file(directory, log_file_name);
    if (!path)
        return fail(FailureKind::log,
                    messages::with_cause(messages::cannot_read_file(log_file_name), path.error()));
    if (!QFileInfo::exists(*path)) return std::vector<LogRecord>();
    // A pipe named like the log is never opened, so it cannot hold the reading up.
    QFile file;
    const auto unreadable = [] {
        return fail(
            FailureKind::log,
            messages::with_cause(messages::cannot_read_file(log_file_name), last_system_fault()));
    };
    if (!open_without_following(file, *path, QIODevice::ReadOnly)) return unreadable();
    const qint64 size = file.size();
    // From one byte before the bound, whose line's end is then the first line break read:
    // the line after it, the first of the bound, is whole.
    const qint64 start = std::max<qint64>(0, size - bounds.bytes - 1);
    if (!file.seek(start)) return unreadable();
    QByteArray tail = file.read(size - start);
    if (file.error() != QFileDevice::NoError) return unreadable();
    return read_log_records(tail, start == 0, may_end_with_torn_record(*path), bounds.records);
}

Expected<bool> refresh_log_records(const QDir& directory, KeptLogRecords& kept,
                                   LogReadBounds bounds) {
    // As refresh_kept_file: the clock, then the status, then the bytes.
    const auto read_at = std::chrono::system_clock::now();
    const std::optional<FileStamp> stamp = stamp_of_file(directory.filePath(log_file_name));
    if (stamp && kept.stamp == stamp && is_stamp_trusted(*stamp, kept.read_at)) return false;
    auto records = read_last_log_records(directory, bounds);
    if (!records) {
        kept = {};
        return std::unexpected(records.error());
    }
    kept = {stamp, read_at, std::move(*records)};
    return true;
}

}  // namespace velmora
