/*
 * Checks the text file whose first five lines are the memory slots, through start-up reading,
 * save, recall and clear. Start-up and clear create a missing file, while a save needs one to
 * exist. A save rewrites the file around one changed line, and a recall reads the file anew
 * instead of relying on slots read earlier. Files the program wrote are compared through
 * as_written, because line ends depend on the platform; files that must stay untouched are
 * compared with the exact bytes put there.
 */
#include "files/memory_file.h"

#include "engine/messages.h"
#include "files/file_messages.h"
#include "files/text_lines.h"
#include "working_directory.h"

#include <QFileInfo>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace velmora {
namespace {

class MemoryFile : public WorkingDirectory {};

// A null text leaves its slot without a value but still takes up a position, and slots past the
// end of the list stay empty. Indexes start at 0 where slot numbers start at 1: {nullptr, nullptr,
// u"120.0"} sets expected[2], which is slot 3.
MemorySlots slots_of(std::initializer_list<const char16_t*> texts) {
    MemorySlots expected;
    int i = 0;
    for (const char16_t* text : texts) {
        if (text) expected[i] = QString::fromUtf16(text);
        ++i;
    }
    return expected;
}

TEST_F(MemoryFile, FirstStartCreatesAnEmptyFile) {
    EXPECT_EQ(prepare_memory_slots(directory()), MemorySlots{});
    // The new file has no bytes at all, not the five line ends that clear_memory writes; both read
    // as five empty slots.
    EXPECT_EQ(read(memory_file_name), QByteArray());
}

TEST_F(MemoryFile, StartUpReadsTheFiveSlots) {
    // Blank means blank after trimming, and a sixth line is ignored. In "\xC2\xA0\t\r\r\n120.0\r"
    // the first CR ends a line holding only a no-break space and a tab, the CR LF ends an empty
    // second line, and 120.0 is therefore slot 3.
    const struct {
        const char* file;
        MemorySlots expected_slots;
    } cases[] = {
        {"1\n\n 3 \n\n5\n6\n", slots_of({u"1", nullptr, u"3", nullptr, u"5"})},
        {"12", slots_of({u"12"})},
        {"\n\n\n\n\n", MemorySlots{}},
        {"\xC2\xA0\t\r\r\n120.0\r", slots_of({nullptr, nullptr, u"120.0"})},
        {"\xEF\xBB\xBF"
         "7\n",
         slots_of({u"7"})},
        {"\xFF"
         "1\n2\n",
         slots_of({u"\uFFFD1", u"2"})},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.file);
        write(memory_file_name, row.file);
        EXPECT_EQ(prepare_memory_slots(directory()), row.expected_slots);
        // Reading leaves the file as it was, even with mixed line ends, a sixth line or a byte
        // that is not UTF-8.
        EXPECT_EQ(read(memory_file_name), QByteArray(row.file));
    }
}

// A directory in the file's place and a folder that does not exist give the same result as a first
// start: empty slots, with no failure for the caller to handle.
TEST_F(MemoryFile, StartUpWithAnUnusablePathGivesEmptySlots) {
    block_with_directory(memory_file_name);
    EXPECT_EQ(prepare_memory_slots(directory()), MemorySlots{});
    EXPECT_TRUE(QFileInfo(path(memory_file_name)).isDir());
    EXPECT_EQ(prepare_memory_slots(QDir(path(u"absent"_s))), MemorySlots{});
}

struct SaveCase {
    const char* before;
    int slot;
    Number value;
    // The text the save returns, which is also what it puts on the line. It has a decimal point
    // where the log has a comma, and a double keeps its ".0" ("120.0") while an integer has none
    // ("5").
    QString saved;
    const char* after;
};

TEST_F(MemoryFile, SaveReplacesOneLineAndKeepsTheOthers) {
    // A short file is filled up to five lines, and lines past the fifth are kept: "12" with a save
    // to slot 2 becomes "12", "120.0" and three empty lines, while seven lines stay seven. Kept
    // lines are not trimmed, as " 4 " shows.
    const SaveCase cases[] = {
        {"", 3, Number(120.0), u"120.0"_s, "\n\n120.0\n\n\n"},
        {"0.3333333333333333\n\n\n\n7\n", 1, Number(mpz_class(5)), u"5"_s, "5\n\n\n\n7\n"},
        {"12", 2, Number(120.0), u"120.0"_s, "12\n120.0\n\n\n\n"},
        {"1\n2\n3\n4\n5\n6\n7\n", 2, Number(mpz_class(9)), u"9"_s, "1\n9\n3\n4\n5\n6\n7\n"},
        {"1\r\n2\r3", 5, Number(-0.5), u"-0.5"_s, "1\n2\n3\n\n-0.5\n"},
        {" 4 \n\xC3\xA9\n", 3, Number(1e-05), u"1e-05"_s, " 4 \n\xC3\xA9\n1e-05\n\n\n"},
        {"\n\n\n\n\n", 4, Number(1.0 / 3.0), u"0.3333333333333333"_s,
         "\n\n\n0.3333333333333333\n\n"},
        {"", 1, Number(std::numeric_limits<double>::infinity()), u"inf"_s, "inf\n\n\n\n\n"},
    };
    for (const SaveCase& row : cases) {
        SCOPED_TRACE(row.before);
        write(memory_file_name, row.before);
        auto saved = save_to_memory(directory(), row.slot, row.value);
        ASSERT_TRUE(saved.has_value()) << saved.error().message.toStdString();
        EXPECT_EQ(*saved, row.saved);
        // Kept lines also get the platform's line end: the CR LF and the lone CR of "1\r\n2\r3"
        // both change to it.
        EXPECT_EQ(read(memory_file_name), as_written(row.after));
    }
}

// A save killed after its new copy was named, before the rename, leaves the copy; the next
// save removes every such copy while it holds the lock. Other files are the user's.
TEST_F(MemoryFile, CopiesLeftByKilledSavesAreRemovedByTheNextSave) {
    // These two names end in a dot and six letters or digits. The user's names below have suffixes
    // of ten or four characters and must survive, ".lock" included.
    const QStringList left{memory_file_name + u".Ab3dE9"_s, memory_file_name + u".q0000Z"_s};
    const QStringList users{memory_file_name + u".sauvegarde"_s, memory_file_name + u".Ab3d"_s,
                            memory_file_name + u".lock"_s};
    write(memory_file_name, "1\n2\n");
    for (const QString& name : left + users) write(name, "7\n");
    ASSERT_TRUE(save_to_memory(directory(), 2, Number(120.0)).has_value());
    QStringList expected = users + QStringList{memory_file_name};
    // entryList sorts names without regard to case and this sort does regard it, but "Ab3d",
    // "lock" and "sauvegarde" come in the same order either way. A name added here must keep that
    // true.
    expected.sort();
    EXPECT_EQ(QDir(temporary.path()).entryList(QDir::Files), expected);
    EXPECT_EQ(read(memory_file_name), as_written("1\n120.0\n\n\n\n"));
}

TEST_F(MemoryFile, SavedSlotIsReadBackAtStartUpAndRecalled) {
    // Start-up comes first because it creates the file; without it the save to slot 3 would fail.
    ASSERT_EQ(prepare_memory_slots(directory()), MemorySlots{});
    ASSERT_TRUE(save_to_memory(directory(), 3, Number(120.0)).has_value());
    EXPECT_EQ(prepare_memory_slots(directory()), slots_of({nullptr, nullptr, u"120.0"}));
    EXPECT_EQ(recall_from_memory(directory(), 3), u"120.0"_s);
}

TEST_F(MemoryFile, SaveFailsAndChangesNothingWhenTheFileIsUnusable) {
    // No start-up has run, so there is no file yet: the save must fail and must not create one.
    auto missing = save_to_memory(directory(), 1, Number(1.0));
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().kind, FailureKind::memory);
    EXPECT_FALSE(QFileInfo::exists(path(memory_file_name)));

    write(memory_file_name, "1\n2\n");
    // The file is usable here, so only the slot number can cause the refusal. Slots run from 1 to
    // 5; 0 and 6 are the nearest numbers outside.
    for (int slot : {0, 6, -1}) {
        SCOPED_TRACE(slot);
        auto refused = save_to_memory(directory(), slot, Number(1.0));
        ASSERT_FALSE(refused.has_value());
        EXPECT_EQ(refused.error().message, messages::no_memory_slot(slot));
        EXPECT_EQ(read(memory_file_name), QByteArray("1\n2\n"));
    }

    // The file has to go before a directory can take its name.
    ASSERT_TRUE(QFile::remove(path(memory_file_name)));
    block_with_directory(memory_file_name);
    auto blocked = save_to_memory(directory(), 1, Number(1.0));
    ASSERT_FALSE(blocked.has_value());
    EXPECT_EQ(blocked.error().kind, FailureKind::memory);
    EXPECT_TRUE(QFileInfo(path(memory_file_name)).isDir());
    EXPECT_TRUE(QDir(path(memory_file_name)).isEmpty());
}

// A save that would make the file longer than any reading accepts is refused, so that the
// evaluations that follow can still read it.
TEST_F(MemoryFile, SaveBeyondTheReadableSizeIsRefused) {
    // Room left for the six line ends to become CR LF on Windows.
    const QByteArray head = "1\n2\n\n\n\n";
    // The head is 7 bytes, so the whole is 6 bytes under the bound. Written with CR LF, its six
    // line ends add those 6 bytes and reach the bound exactly, which is still accepted.
    const QByteArray full =
        head + QByteArray(max_working_file_bytes - head.size() - 1 - 6, '7') + "\n";
    write(memory_file_name, full);
    // "0.3333333333333333" has 18 characters in place of the 1 of "1", so the file would grow by
    // 17 bytes: 11 over the bound with LF, 17 over with CR LF.
    auto refused = save_to_memory(directory(), 1, Number(1.0 / 3.0));
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().kind, FailureKind::memory);
    EXPECT_EQ(
        refused.error().message,
        messages::would_be_too_large(memory_file_name, max_working_file_bytes / (1024 * 1024)));
    EXPECT_EQ(read(memory_file_name), full);
    // A value as short as the former one stays within.
    EXPECT_TRUE(save_to_memory(directory(), 1, Number(mpz_class(9))).has_value());
}

// Slot 6 gives nothing even when the file has a sixth line. Unicode spaces around the text are
// trimmed, but the text itself is returned as typed, so "4,5" keeps its comma.
TEST_F(MemoryFile, RecallReadsTheFileAsItIsNow) {
    const struct {
        const char* file;  // nullptr: no file
        int slot;
        std::optional<QString> recalled;
    } cases[] = {
        {"1\n\n3", 3, u"3"_s},
        {"1\n\n3", 2, std::nullopt},
        {"1\n\n3", 4, std::nullopt},
        {"1\n2\n3\n4\n5\n6\n", 6, std::nullopt},
        {"\xE2\x80\x83 4,5\xC2\xA0\r\n", 1, u"4,5"_s},
        {"a\rb\rc", 2, u"b"_s},
        {nullptr, 1, std::nullopt},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.file ? row.file : "(no file)");
        // The row without a file comes after others that wrote one, so the former file must be
        // removed first.
        QFile::remove(path(memory_file_name));
        if (row.file) write(memory_file_name, row.file);
        EXPECT_EQ(recall_from_memory(directory(), row.slot), row.recalled);
    }

    write(memory_file_name, "5\n");
    ASSERT_EQ(prepare_memory_slots(directory()), slots_of({u"5"}));
    // The earlier start-up saw "5" in slot 1. Once the line is blank a recall must find nothing,
    // so it may not answer from what start-up read.
    write(memory_file_name, "\n");
    EXPECT_EQ(recall_from_memory(directory(), 1), std::nullopt);
}

// Unlike a save, a clear does not keep lines past the fifth: seven lines, one unended line and an
// empty file all end as exactly five line ends. It also creates the file when there is none.
TEST_F(MemoryFile, ClearWritesFiveEmptyLines) {
    for (const char* before : {"1\n2\n3\n4\n5\n6\n7\n", "12", ""}) {
        SCOPED_TRACE(before);
        write(memory_file_name, before);
        ASSERT_TRUE(clear_memory(directory()).has_value());
        EXPECT_EQ(read(memory_file_name), as_written("\n\n\n\n\n"));
        EXPECT_EQ(prepare_memory_slots(directory()), MemorySlots{});
    }
    ASSERT_TRUE(QFile::remove(path(memory_file_name)));
    ASSERT_TRUE(clear_memory(directory()).has_value());
    EXPECT_EQ(read(memory_file_name), as_written("\n\n\n\n\n"));
}

TEST_F(MemoryFile, ClearFailsAndChangesNothingWhenTheFileCannotBeWritten) {
    block_with_directory(memory_file_name);
    auto cleared = clear_memory(directory());
    ASSERT_FALSE(cleared.has_value());
    EXPECT_EQ(cleared.error().kind, FailureKind::memory);
    EXPECT_EQ(cleared.error().message,
              u"impossible d'écrire le fichier MEMOIRE.TXT : ce n'est pas un fichier ordinaire"_s);
    EXPECT_TRUE(QFileInfo(path(memory_file_name)).isDir());
}

}  // namespace
}  // namespace velmora
