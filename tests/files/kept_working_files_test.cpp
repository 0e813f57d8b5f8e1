#include "engine/messages.h"
#include "engine/pipeline.h"
#include "files/definitions_file.h"
#include "files/kept_file.h"
#include "files/memory_file.h"
#include "files/working_files_in.h"
#include "trusted_stamps.h"
#include "working_directory.h"

#include <QDateTime>
#include <QFileInfo>

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace velmora {
namespace {

using std::chrono::system_clock;

class KeptWorkingFile : public WorkingDirectory {};

// The kept bytes are handed out without a reading only while the stamp is trusted: a file
// changed again within the tick of the clock that dated its stamp keeps that stamp, which
// a reading that recent therefore does not trust.
TEST_F(KeptWorkingFile, KeptBytesHandedOutOnlyWhileTheStampIsTrusted) {
    write(definitions_file_name, "A=1\n");
    KeptFile kept;
    ASSERT_EQ(refresh_kept_file(directory(), definitions_file_name, FailureKind::definitions, kept),
              true);
    ASSERT_TRUE(kept.stamp.has_value());
    EXPECT_EQ(kept.bytes, "A=1\n");

    // As if the file had changed to these bytes without its stamp changing.
    kept.bytes = "A=2\n";
    kept.read_at = system_clock::now() + std::chrono::hours(1);  // read long after the change
    EXPECT_EQ(refresh_kept_file(directory(), definitions_file_name, FailureKind::definitions, kept),
              false);
    EXPECT_EQ(kept.bytes, "A=2\n");

    kept.bytes = "A=2\n";
    kept.read_at = system_clock::now();  // read just after the change
    EXPECT_EQ(refresh_kept_file(directory(), definitions_file_name, FailureKind::definitions, kept),
              true);
    EXPECT_EQ(kept.bytes, "A=1\n");
}

// The pickers' sources and the evaluations share the kept files: a change that the sources
// read first, and whose stamp is then trusted, is still seen by the next evaluation.
TEST_F(KeptWorkingFile, ChangeReadFirstForThePickersIsSeenByTheNextEvaluation) {
    write(definitions_file_name, "A=1\n");
    KeptWorkingFiles kept = kept_working_files_in(directory());
    EngineState state;
    const auto evaluate = [&](const WorkingFiles& files) {
        return evaluate_expression(u"A", {}, state, files).result_line;
    };
    const QString before = evaluate(kept.files);

    write(definitions_file_name, "A=22\n");
    test_support::await_trusted_stamps({path(definitions_file_name), path(memory_file_name)});
    const Expected<DefinitionsSources> sources = kept.read_sources();
    ASSERT_TRUE(sources.has_value());
    EXPECT_EQ(*sources, *read_definitions_sources(directory()));
    EXPECT_EQ(sources->definitions_file, QByteArray("A=22\n"));

    const QString after = evaluate(kept.files);
    EXPECT_NE(after, before);
    EXPECT_EQ(after, evaluate(working_files_in(directory())));
}

TEST(StampTrust, ChangeTimeOlderThanTheReadingByMoreThanTheGranularity) {
    const std::int64_t read_ns = 1'800'000'000'123'456'789;
    const std::int64_t long_before = read_ns - 3'000'000'000;
    const struct {
        const char* name;
        FileStamp stamp;
        bool trusted;
    } cases[] = {
        {"missing file", FileStamp{}, true},
        {"changed long before", {.exists = true, .changed_ns = long_before}, true},
        {"modified long before, changed just before",
         {.exists = true, .modified_ns = long_before, .changed_ns = read_ns - 500'000'000},
         false},
        {"changed long before, modified after the reading",
         {.exists = true, .modified_ns = read_ns + 1, .changed_ns = long_before},
         false},
        {"change time in whole seconds",
         {.exists = true, .changed_ns = 1'700'000'000'000'000'000},
         false},
        {"no change time", {.exists = true, .modified_ns = long_before, .changed_ns = 0}, false},
    };
    const system_clock::time_point read_at{
        std::chrono::duration_cast<system_clock::duration>(std::chrono::nanoseconds(read_ns))};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(is_stamp_trusted(row.stamp, read_at), row.trusted);
    }
}

// A working folder with two windows' working files, read once long enough after the files
// were written for their stamps to be trusted, then changed.
struct ChangedFolder {
    QTemporaryDir temporary;
    QDir folder{temporary.path()};
    std::array<WorkingFiles, 2> windows{working_files_in(folder), working_files_in(folder)};
    std::array<EngineState, 2> states;

    QString evaluate(int window, QStringView formula) {
        return evaluate_expression(formula, {}, states[window], windows[window]).result_line;
    }
    // What a first evaluation in a new window gives: the files read afresh.
    QString evaluate_afresh(QStringView formula) {
        EngineState state;
        return evaluate_expression(formula, {}, state, working_files_in(folder)).result_line;
    }
};

// Writes `bytes` into `name`, then dates its last modification `modified`.
void write_dated(const QDir& folder, const QString& name, const QByteArray& bytes,
                 const QDateTime& modified) {
    QFile file(folder.filePath(name));
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                file.write(bytes) == bytes.size() && file.flush() &&
                file.setFileTime(modified, QFileDevice::FileModificationTime),
            "writing " + name.toStdString());
    file.close();
    require(QFileInfo(file.fileName()).lastModified() == modified, "dating " + name.toStdString());
}

std::filesystem::path native_path(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

// Each change gives the same size and, but for the rename and the deletion, the same
// modification time to the second or exactly: a cache trusting sizes and times would miss
// it. Every one is seen by the next evaluation of both windows, as by reading afresh.
TEST(KeptWorkingFiles, EveryChangeSeenByTheNextEvaluationOfEachWindow) {
    const QDateTime dated(QDate(2020, 1, 1), QTime(12, 0), Qt::UTC);
    const struct {
        const char* name;
        QString formula;
        std::function<void(const QDir&)> change;
    } cases[] = {
        {"rewritten with the same size within the same second", u"A"_s,
         [&](const QDir& folder) {
             write_dated(folder, definitions_file_name, "A=22\n", dated.addMSecs(400));
         }},
        {"rewritten with its modification time set back", u"A"_s,
         [&](const QDir& folder) { write_dated(folder, definitions_file_name, "A=22\n", dated); }},
        {"replaced by a file renamed over it", u"A"_s,
         [&](const QDir& folder) {
             write_dated(folder, u"NOUVEAU.TXT"_s, "A=22\n", dated);
             std::filesystem::rename(native_path(folder.filePath(u"NOUVEAU.TXT"_s)),
                                     native_path(folder.filePath(definitions_file_name)));
         }},
        {"deleted", u"A"_s,
         [](const QDir& folder) {
             require(QFile::remove(folder.filePath(definitions_file_name)), "removing");
         }},
        {"memory saved by one window", u"RM1*2"_s,
         [](const QDir& folder) {
             require(save_to_memory(folder, 1, Number(2.5)).has_value(), "saving M1");
         }},
    };

    std::vector<std::unique_ptr<ChangedFolder>> folders;
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto& changed = *folders.emplace_back(std::make_unique<ChangedFolder>());
        ASSERT_TRUE(changed.temporary.isValid());
        write_dated(changed.folder, definitions_file_name, "A=11\n", dated);
        write_dated(changed.folder, memory_file_name, "1.5\n\n\n\n\n", dated);
    }
    for (const auto& changed : folders)
        test_support::await_trusted_stamps({changed->folder.filePath(definitions_file_name),
                                            changed->folder.filePath(memory_file_name)});

    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        ChangedFolder& changed = *folders[i];
        const QString before = changed.evaluate(0, cases[i].formula);
        EXPECT_TRUE(before.startsWith(messages::result_prefix)) << before.toStdString();
        EXPECT_EQ(changed.evaluate(1, cases[i].formula), before);
        cases[i].change(changed.folder);
        const QString afresh = changed.evaluate_afresh(cases[i].formula);
        EXPECT_NE(afresh, before);
        EXPECT_EQ(changed.evaluate(0, cases[i].formula), afresh);
        EXPECT_EQ(changed.evaluate(1, cases[i].formula), afresh);
    }
}

}  // namespace
}  // namespace velmora
