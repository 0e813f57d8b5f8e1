// The log as the history reads it: any bytes, read whole, cut to a tail, or marked as
// perhaps ending inside a record, give whole records only, the newest kept.

#include "engine/number_text.h"
#include "files/log_file.h"
#include "files/log_records.h"
#include "files/log_repair.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

void check_records(const std::vector<velmora::LogRecord>& records, qsizetype most) {
    check(qsizetype(records.size()) <= most);
    for (const velmora::LogRecord& record : records) {
        check(!record.formula.isEmpty() && record.formula == record.formula.trimmed());
        check(!record.formula.contains(QChar(0)) && !record.formula.contains(u'\r'));
        const QString value = QString(record.value).replace(u',', u'.');
        check(value == u"nan" || !std::isnan(velmora::read_double(value)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    if (size == 0) return 0;
    // The first byte chooses how the rest is read.
    const std::uint8_t how = data[0];
    const QByteArray log(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const qsizetype most = 1 + (how & 7);
    const bool from_start = (how & 8) != 0;
    const bool may_be_torn = (how & 16) != 0;
    const std::vector<LogRecord> records = read_log_records(log, from_start, may_be_torn, most);
    check_records(records, most);

    // The log in a folder, read from its end within a bound, gives the newest of the records
    // of the whole log when the bound holds it all.
    static const QTemporaryDir temporary;
    const QDir directory(temporary.path());
    QFile file(directory.filePath(log_file_name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(log) != log.size())
        std::abort();
    file.close();
    const qint64 bound = 1 + (how >> 5) * 64;
    const auto read = read_last_log_records(directory, {bound, most});
    check(read.has_value());
    check_records(*read, most);
    if (bound >= log.size())
        check(*read ==
              read_log_records(log, true, may_end_with_torn_record(file.fileName()), most));
    return 0;
}
