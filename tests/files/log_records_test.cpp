/*
 * Turns log bytes back into records, first from byte strings in memory with read_log_records, then
 * from a log in the test's folder with read_last_log_records and refresh_log_records. The
 * in-memory cases settle where a record starts and ends and which damaged ends are dropped. Some
 * folder cases write with log_calculation, so the writer and the reader are held to the same form.
 * Records are compared as the texts record_text gives, oldest first.
 */
#include "files/log_records.h"

#include "files/log_file.h"
#include "working_directory.h"

#include <string_view>

using namespace Qt::StringLiterals;
using namespace std::string_view_literals;

namespace velmora {
namespace {

// The view carries its length, so NUL bytes inside a literal with the sv suffix survive. Built
// from a plain char pointer, the array would end at the first NUL: the "NUL bytes" row would
// shrink to its first 8 bytes, "1+1 = 2\n".
QByteArray bytes(std::string_view text) {
    return QByteArray(text.data(), qsizetype(text.size()));
}

QStringList texts_of(const std::vector<LogRecord>& records) {
    QStringList texts;
    for (const LogRecord& record : records) texts.append(record_text(record));
    return texts;
}

TEST(LogRecords, TheLogsLinesReadAsRecords) {
    const struct {
        const char* name;
        QByteArray tail;
        QStringList expected;
        // False when the tail starts somewhere inside the log. The first record found may then
        // lack its first lines, so it is dropped even if it looks whole: "\r\n1+1 = 2\r\n2+2 =
        // 4\r\n" gives only "2+2 = 4".
        bool from_start = true;
        // True when the last record may have been cut while being written. "22+2 = 2" without a
        // line break is then dropped, since its value may lack digits; with false, a last line
        // such as "2+2 = 4" counts as a record.
        bool may_be_torn = false;
    } cases[] = {
        {"single-line records",
         "1.5*2 = 3,0\n2^3 = 8\n1/100000 = 1e-05\n",
         {u"1.5*2 = 3,0"_s, u"2^3 = 8"_s, u"1/100000 = 1e-05"_s}},
        {"every line end",
         "a = 1\r\nb = -2\rc = inf\nd = nan",
         {u"a = 1"_s, u"b = -2"_s, u"c = inf"_s, u"d = nan"_s}},
        {"formulas over several lines",
         "ABS[\r\n-1.5\r\n] = 1,5\r\n1+\n\n2 = 3\n",
         {u"ABS[\n-1.5\n] = 1,5"_s, u"1+\n\n2 = 3"_s}},
        {"blank lines around records", "\n\n  1+1 = 2  \n\n\n", {u"1+1 = 2"_s}},
        {"lines edited by hand",
         "Prix = cher\n1+1 = 2\n= 3\n4 = \nx = 1 = 1\n",
         {u"1+1 = 2"_s, u"x = 1 = 1"_s}},
        {"NUL bytes",
         bytes("1+1 = 2\n\0\0\0\n1+\0 = 3\n2+2 = 4\n"sv),
         {u"1+1 = 2"_s, u"2+2 = 4"_s}},
        {"an accent in the default encoding",
         on_this_platform<QByteArray>("R\xE9mu*2 = 4\r\n", "R\xC3\xA9mu*2 = 4\n"),
         {u"Rému*2 = 4"_s}},
        // Every byte has a character in Windows-1252, which reads these as "ÿþ".
        {"invalid bytes in UTF-8, elsewhere than on Windows", "\xFF\xFE = 1\n1+1 = 2\n",
         on_this_platform(QStringList{u"ÿþ = 1"_s, u"1+1 = 2"_s}, QStringList{u"1+1 = 2"_s})},
        {"a byte-order mark at the start",
         "\xEF\xBB\xBF"
         "1+1 = 2\n",
         {u"1+1 = 2"_s}},
        {"a torn last record", "1+1 = 2\n22+2 = 2", {u"1+1 = 2"_s}, true, true},
        {"a torn record over several lines", "1+1 = 2\nABS[\n-1\n", {u"1+1 = 2"_s}, true, true},
        {"a last line saved without a break", "1+1 = 2\n2+2 = 4", {u"1+1 = 2"_s, u"2+2 = 4"_s}},
        {"a tail cut inside a line and a record",
         "mis\xC3\xA9\n-1.5\n] = 1,5\n1+1 = 2\n2+2 = 4\n",
         {u"1+1 = 2"_s, u"2+2 = 4"_s},
         false},
        {"a tail cut after a line break", "\r\n1+1 = 2\r\n2+2 = 4\r\n", {u"2+2 = 4"_s}, false},
        {"an empty log", "", {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The bound of 10'000 records is far above what a row holds, so only the other two
        // arguments decide what is dropped.
        EXPECT_EQ(texts_of(read_log_records(row.tail, row.from_start, row.may_be_torn, 10'000)),
                  row.expected);
    }
}

// The bound counts records, not lines: of three records the last two stay, and "A\nB\n3 = 3" is
// one of them although it takes three lines.
TEST(LogRecords, OnlyTheNewestRecordsAreKept) {
    EXPECT_EQ(texts_of(read_log_records("1 = 1\n2 = 2\nA\nB\n3 = 3\n", true, false, 2)),
              (QStringList{u"2 = 2"_s, u"A\nB\n3 = 3"_s}));
}

class LogRecordsInFolder : public WorkingDirectory {};

TEST_F(LogRecordsInFolder, RecordsWrittenByTheProgramReadBackAsTheyWere) {
    // The accent, the no-break space and the euro sign exist in Windows-1252 too, so these
    // formulas can be logged under that code page as well as in UTF-8.
    const struct {
        QString formula;
        Number value;
    } calculations[] = {
        {u"1.5*2"_s, Number(3.0)},
        {u"Rému*2 + x\u00A0€"_s, Number(mpz_class(-4))},
        {u"ABS[\r\n-1.5\n]"_s, Number(1.5)},
        {u"1/100000"_s, Number(1e-05)},
    };
    std::vector<LogRecord> expected;
    for (const auto& calculation : calculations) {
        ASSERT_TRUE(log_calculation(directory(), calculation.formula, calculation.value));
        expected.push_back(*log_record_of(calculation.formula, calculation.value));
    }
    // Pins one expected text by hand: the typed CR LF becomes a plain line feed in the record,
    // whatever line end the file gets.
    EXPECT_EQ(expected[2].formula, u"ABS[\n-1.5\n]"_s);
    const auto records = read_last_log_records(directory());
    ASSERT_TRUE(records.has_value()) << records.error().message.toStdString();
    EXPECT_EQ(texts_of(*records), texts_of(expected));
}

TEST_F(LogRecordsInFolder, AMissingLogHasNoRecordsAndOneThatIsNoFileFails) {
    const auto missing = read_last_log_records(directory());
    // No log is a normal state: the call succeeds with an empty list, unlike the directory below,
    // which is an error.
    ASSERT_TRUE(missing.has_value());
    EXPECT_TRUE(missing->empty());
    block_with_directory(log_file_name);
    const auto blocked = read_last_log_records(directory());
    ASSERT_FALSE(blocked.has_value());
    EXPECT_EQ(
        blocked.error().message,
        u"impossible de lire le fichier JOURNALISATION.TXT : ce n'est pas un fichier ordinaire"_s);
}

TEST_F(LogRecordsInFolder, OnlyTheLogsEndIsReadAndItsWholeRecords) {
    // Records of ten bytes: "00000 = 1\n".
    QByteArray log;
    QStringList all;
    for (int i = 0; i < 1000; ++i) {
        // Padding to five digits keeps each record at ten bytes, which the byte bounds below rely
        // on.
        const QString record = u"%1 = 1"_s.arg(i, 5, 10, QLatin1Char('0'));
        all.append(record);
        log += record.toLatin1() + '\n';
    }
    write(log_file_name, log);
    const struct {
        qint64 bytes;
        qsizetype newest;  // how many of the newest records are read
    } cases[] = {
        {100, 9},  // ten whole records, the first of which may have lost its first lines
        {95, 8},   // a cut record, then nine whole ones
        {5, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.bytes);
        // With 95 bytes the cut record leaves " = 1", which has no formula, and the first whole
        // record after it is dropped as possibly incomplete: 8 of 9 remain.
        const auto records = read_last_log_records(directory(), {row.bytes, 10'000});
        ASSERT_TRUE(records.has_value());
        // For 100 bytes this is sliced(991), the records "00991 = 1" to "00999 = 1"; for 5 bytes
        // sliced(1000) is the empty list.
        EXPECT_EQ(texts_of(*records), all.sliced(all.size() - row.newest));
    }
    // One line far longer than the bound gives nothing, with no more read than the bound.
    write(log_file_name, QByteArray(5000, '1') + " = 1\n");
    // The last 1000 bytes are 995 digits and " = 1\n". They look like a record, but the reading
    // did not begin at the log's start, so they must not be shown as one.
    const auto long_line = read_last_log_records(directory(), {1000, 10'000});
    ASSERT_TRUE(long_line.has_value());
    EXPECT_TRUE(long_line->empty());
}

// One `kept` goes through all three refreshes, so each must replace what the former left: after
// the clear, "2+3 = 5" may not linger.
TEST_F(LogRecordsInFolder, KeptRecordsFollowTheLog) {
    KeptLogRecords kept;
    ASSERT_EQ(refresh_log_records(directory(), kept), true);
    EXPECT_TRUE(kept.records.empty());
    ASSERT_TRUE(log_calculation(directory(), u"2+3"_s, Number(mpz_class(5))));
    ASSERT_EQ(refresh_log_records(directory(), kept), true);
    EXPECT_EQ(texts_of(kept.records), QStringList{u"2+3 = 5"_s});
    ASSERT_TRUE(clear_log(directory()));
    ASSERT_EQ(refresh_log_records(directory(), kept), true);
    EXPECT_TRUE(kept.records.empty());
}

}  // namespace
}  // namespace velmora
