#include "files/log_file.h"

#include "engine/messages.h"
#include "files/file_messages.h"
#include "files/log_repair.h"
#include "files/working_file_lock.h"
#include "working_directory.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <functional>

using namespace Qt::StringLiterals;

namespace velmora {
namespace {

class LogFile : public WorkingDirectory {
  protected:
    // The note a program killed while appending `record` at `start` leaves beside the log.
    void note_record(qint64 start, const QByteArray& record) const {
        QFile note;
        require(open_append_note(path(log_file_name), note) && note_append(note, start, record),
                "noting a record");
    }

    // Nothing is left of an append: the folder holds the log and its note, empty.
    void expect_no_append_left() const {
        EXPECT_EQ(QDir(temporary.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{log_file_name, note_name}));
        EXPECT_EQ(read(note_name), QByteArray());
    }

    const QString note_name = log_file_name + QStringLiteral(".append");
};

TEST_F(LogFile, RecordsAreAppendedWithTheTypedFormulaAndADecimalComma) {
    const struct {
        QString formula;
        Number value;
        const char* record;
    } cases[] = {
        {u"1.5*2"_s, Number(3.0), "1.5*2 = 3,0\n"},
        {u"2^3"_s, Number(mpz_class(8)), "2^3 = 8\n"},
        {u"1/4"_s, Number(0.25), "1/4 = 0,25\n"},
        {u"Calcul_TTC[100;TxTVA_TN]"_s, Number(120.0), "Calcul_TTC[100;TxTVA_TN] = 120,0\n"},
        {u"1/100000"_s, Number(1e-05), "1/100000 = 1e-05\n"},
        {u"10.0**20"_s, Number(1e20), "10.0**20 = 1e+20\n"},
        {u"ABS[\n-1.5\n]"_s, Number(1.5), "ABS[\n-1.5\n] = 1,5\n"},
    };
    QByteArray expected;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.record);
        auto logged = log_calculation(directory(), row.formula, row.value);
        ASSERT_TRUE(logged.has_value()) << logged.error().message.toStdString();
        expected += as_written(row.record);
        EXPECT_EQ(read(log_file_name), expected);
    }
}

TEST_F(LogFile, UnencodableFormulaWritesNothing) {
    const QString lone_surrogate = u"1+"_s + QChar(0xD800);
    auto refused = log_calculation(directory(), lone_surrogate, Number(1.0));
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().kind, FailureKind::log);
    EXPECT_EQ(refused.error().message, messages::log_encoding(log_file_name));
    EXPECT_FALSE(QFileInfo::exists(path(log_file_name)));

    write(log_file_name, "2+3 = 5\n");
    ASSERT_FALSE(log_calculation(directory(), lone_surrogate, Number(1.0)).has_value());
    EXPECT_EQ(read(log_file_name), QByteArray("2+3 = 5\n"));
}

TEST_F(LogFile, LogThatCannotBeOpenedFails) {
    block_with_directory(log_file_name);
    auto refused = log_calculation(directory(), u"2+3", Number(mpz_class(5)));
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().kind, FailureKind::log);
    EXPECT_EQ(refused.error().message,
              u"impossible d'écrire dans le journal JOURNALISATION.TXT : "
              u"ce n'est pas un fichier ordinaire"_s);
    EXPECT_TRUE(QDir(path(log_file_name)).isEmpty());

    auto cleared = clear_log(directory());
    ASSERT_FALSE(cleared.has_value());
    EXPECT_EQ(cleared.error().kind, FailureKind::log);
    EXPECT_TRUE(QFileInfo(path(log_file_name)).isDir());
}

// Logs as a program killed while appending leaves them: the note of its append, then the
// record it was writing cut anywhere, even inside a line break or a multi-byte character.
struct TornLog {
    const char* whole_records;  // what a reader may see of the log
    const char* written;        // the part of the killed program's record that was written
};
const TornLog torn_logs[] = {
    {"", ""},
    {"", "1/4"},
    {"2+3 = 5\n", "1/4 = 0,"},
    {"2+3 = 5\n", "1/4 = 0,25"},
    {"2+3 = 5\n", "1/4 = 0,25\r"},
    {"2+3 = 5\r", "1/4 = "},
    {"2+3 = 5\n", "R\xC3"},
    {"2+3 = 5\n", "ABS[\n-1.5\n"},
};

class TornLogFile : public LogFile {
  protected:
    void write_torn_log(const TornLog& row) {
        const QByteArray record = QByteArray(row.written) + "] = 1,5\n";
        write(log_file_name, QByteArray(row.whole_records) + row.written);
        note_record(qstrlen(row.whole_records), record);
    }
};

TEST_F(TornLogFile, TornRecordIsCutAwayByTheNextAppend) {
    for (const TornLog& row : torn_logs) {
        SCOPED_TRACE(row.written);
        write_torn_log(row);
        ASSERT_TRUE(log_calculation(directory(), u"1.5*2", Number(3.0)).has_value());
        EXPECT_EQ(read(log_file_name), QByteArray(row.whole_records) + as_written("1.5*2 = 3,0\n"));
        expect_no_append_left();
    }
}

TEST_F(TornLogFile, TornRecordOfAnyLengthIsCutAway) {
    for (const qsizetype length : {65535, 65536, 65537, 200000}) {
        SCOPED_TRACE(length);
        const QByteArray written(length, '1');
        write_torn_log({"2+3 = 5\n", written.constData()});
        ASSERT_TRUE(log_calculation(directory(), u"1/4", Number(0.25)).has_value());
        EXPECT_EQ(read(log_file_name), "2+3 = 5\n" + as_written("1/4 = 0,25\n"));
    }
}

TEST_F(TornLogFile, StartUpCutsATornRecordAndCreatesNoLog) {
    for (const TornLog& row : torn_logs) {
        SCOPED_TRACE(row.written);
        write_torn_log(row);
        ASSERT_TRUE(heal_log(directory()).has_value());
        EXPECT_EQ(read(log_file_name), QByteArray(row.whole_records));
    }
    ASSERT_TRUE(QFile::remove(path(log_file_name)));
    ASSERT_TRUE(heal_log(directory()).has_value());
    EXPECT_FALSE(QFileInfo::exists(path(log_file_name)));
    EXPECT_EQ(QDir(temporary.path()).entryList(QDir::Files | QDir::Hidden), QStringList{note_name});
}

// A record the killed program had written whole stays, and so does a log whose last line
// the user saved from the editor without a line break: that line is the user's own.
TEST_F(LogFile, WholeLinesAreNeverCut) {
    const struct {
        const char* name;
        const char* log;
        bool noted;            // the note of a killed program's append of the log's last record
        const char* appended;  // by the next record, behind the log as it was
    } cases[] = {
        {"record written whole, note left", "2+3 = 5\n1/4 = 0,25\n", true, "2^3 = 8\n"},
        {"last line saved by the editor", "2+3 = 5\nmy total", false, "\n2^3 = 8\n"},
        {"one line saved by the editor", "note", false, "\n2^3 = 8\n"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        write(log_file_name, row.log);
        if (row.noted) {
            note_record(8, "1/4 = 0,25\n");
        }
        ASSERT_TRUE(heal_log(directory()).has_value());
        EXPECT_EQ(read(log_file_name), QByteArray(row.log));
        ASSERT_TRUE(log_calculation(directory(), u"2^3", Number(mpz_class(8))).has_value());
        EXPECT_EQ(read(log_file_name), row.log + as_written(row.appended));
    }
}

// A killed program left the note of its record, then the user changed the log in the
// editor: the bytes at the noted start are no longer that record's beginning followed by
// nothing, and everything in the log is kept.
TEST_F(LogFile, LinesTheUserWroteAfterAStaleNoteAreKept) {
    const QByteArray record = "Calcul_TTC[" + QByteArray(100, '1') + ";TxTVA_TN] = 1,2\n";
    const QByteArray long_record = QByteArray(3000, '1') + " = 1\n";
    const struct {
        const char* name;
        QByteArray record;  // noted at the end of "2+3 = 5\n"
        QByteArray log;     // as the user saved it
    } cases[] = {
        {"two lines appended behind the torn record", record,
         "2+3 = 5\n" + record.first(40) + "\nnote 1\nnote 2\n"},
        {"torn record replaced by a line", "1/4 = 0,25\n", "2+3 = 5\ntotal\n"},
        {"lines appended behind half a long record", long_record,
         "2+3 = 5\n" + long_record.first(1500) + "\nnote\n"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        write(log_file_name, row.log);
        note_record(8, row.record);
        ASSERT_TRUE(log_calculation(directory(), u"2^3", Number(mpz_class(8))).has_value());
        EXPECT_EQ(read(log_file_name), row.log + as_written("2^3 = 8\n"));
        expect_no_append_left();
    }
}

// A power cut after a record's length reached the disk but before its bytes did leaves NUL
// bytes where the record was: the next start or record cuts them, with no note to tell of
// them. NUL bytes followed by anything else are the user's.
TEST_F(LogFile, NulTailOfAPowerCutIsCutAtStartAndAtTheNextRecord) {
    const QByteArray records = as_written("1/4 = 0,25\n");
    const QByteArray nul_record(14, '\0');
    const QByteArray users_nul = records + QByteArray(3, '\0') + as_written("x\n");
    const struct {
        const char* name;
        QByteArray before;
        bool record;  // a record appended, else a start-up
        QByteArray after;
    } cases[] = {
        {"start", records + nul_record, false, records},
        {"record", records + nul_record, true, records + as_written("2+3 = 5\n")},
        {"torn line", records + "4+" + nul_record, false, records + "4+"},
        {"all NUL", QByteArray(70000, '\0'), true, as_written("2+3 = 5\n")},
        {"NUL inside", users_nul, false, users_nul},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        write(log_file_name, row.before);
        QFile::remove(path(note_name));
        if (row.record)
            ASSERT_TRUE(log_calculation(directory(), u"2+3", Number(mpz_class(5))).has_value());
        else
            ASSERT_TRUE(heal_log(directory()).has_value());
        EXPECT_EQ(read(log_file_name), row.after);
    }
}

TEST_F(LogFile, ClearCreatesOrEmptiesTheLog) {
    ASSERT_TRUE(clear_log(directory()).has_value());
    EXPECT_EQ(read(log_file_name), QByteArray());

    write(log_file_name, "2+3 = 5\n1/4 = 0,25\n");
    ASSERT_TRUE(clear_log(directory()).has_value());
    EXPECT_EQ(read(log_file_name), QByteArray());
    ASSERT_TRUE(log_calculation(directory(), u"2+3", Number(mpz_class(5))).has_value());
    EXPECT_EQ(read(log_file_name), as_written("2+3 = 5\n"));
}

// A batch keeps the log open from one record to the next; whatever other programs did in
// between (records of their own, a clear, an editor's save, a kill while appending, a power
// cut), the next record goes where a record outside the batch would.
TEST_F(LogFile, BatchedRecordsFollowWhatOthersDidBetweenThem) {
    const auto append_in_place = [this](const QByteArray& bytes) {
        QFile file(path(log_file_name));
        ASSERT_TRUE(file.open(QIODevice::Append));
        ASSERT_EQ(file.write(bytes), bytes.size());
    };
    const auto leave_torn_record = [&, this] {
        const qint64 start = QFileInfo(path(log_file_name)).size();
        append_in_place("(4+");
        note_record(start, as_written("(4+\n5)*2 = 18\n"));
    };
    const struct {
        const char* change;
        std::function<void()> make_change;
        const char* log_after;
    } cases[] = {
        {"nothing", [] {}, "2+3 = 5\n7 = 7\n1.5*2 = 3,0\n"},
        {"another program's record",
         [this] { ASSERT_TRUE(log_calculation(directory(), u"8", Number(mpz_class(8)))); },
         "2+3 = 5\n7 = 7\n8 = 8\n1.5*2 = 3,0\n"},
        {"cleared", [this] { ASSERT_TRUE(clear_log(directory())); }, "1.5*2 = 3,0\n"},
        {"replaced by an editor's save",
         [this] {
             write(u"edited"_s, as_written("edited\n"));
             ASSERT_TRUE(QFile::remove(path(log_file_name)));
             ASSERT_TRUE(QFile::rename(path(u"edited"_s), path(log_file_name)));
         },
         "edited\n1.5*2 = 3,0\n"},
        {"removed", [this] { ASSERT_TRUE(QFile::remove(path(log_file_name))); }, "1.5*2 = 3,0\n"},
        {"a line saved without a line break", [&] { append_in_place("vu"); },
         "2+3 = 5\n7 = 7\nvu\n1.5*2 = 3,0\n"},
        {"a record torn by a kill", leave_torn_record, "2+3 = 5\n7 = 7\n1.5*2 = 3,0\n"},
        {"a record torn by a kill, its note made anew",
         [&, this] {
             ASSERT_TRUE(QFile::remove(path(note_name)));
             leave_torn_record();
         },
         "2+3 = 5\n7 = 7\n1.5*2 = 3,0\n"},
        {"a NUL tail of a power cut", [&] { append_in_place(QByteArray(14, '\0')); },
         "2+3 = 5\n7 = 7\n1.5*2 = 3,0\n"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.change);
        QFile::remove(path(log_file_name));
        QFile::remove(path(note_name));
        LogBatch batch;
        // The first record is synced, which closes the log; the second is kept open.
        ASSERT_TRUE(log_calculation(directory(), u"2+3", Number(mpz_class(5)), &batch));
        ASSERT_TRUE(log_calculation(directory(), u"7", Number(mpz_class(7)), &batch));
        row.make_change();
        ASSERT_TRUE(log_calculation(directory(), u"1.5*2", Number(3.0), &batch));
        ASSERT_TRUE(sync_log_batch(directory(), batch));
        EXPECT_EQ(read(log_file_name), as_written(row.log_after));
        expect_no_append_left();
    }
}

// Between the records of a batch, another program may take the log's lock at once.
TEST_F(LogFile, BatchHoldsTheLockOnlyWhileItAppends) {
    LogBatch batch;
    for (const int value : {1, 2}) {
        ASSERT_TRUE(
            log_calculation(directory(), QString::number(value), Number(mpz_class(value)), &batch));
        QFile other(path(log_file_name));
        ASSERT_TRUE(other.open(QIODevice::ReadWrite));
        QElapsedTimer waited;
        waited.start();
        EXPECT_TRUE(lock_open_file(other));
        EXPECT_LT(waited.elapsed(), 1000);
    }
    ASSERT_TRUE(sync_log_batch(directory(), batch));
    EXPECT_EQ(read(log_file_name), as_written("1 = 1\n2 = 2\n"));
}

}  // namespace
}  // namespace velmora
