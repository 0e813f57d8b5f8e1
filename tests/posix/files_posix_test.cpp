#include "../files/working_directory.h"
#include "posix_faults.h"

#include "engine/messages.h"
#include "files/definitions_file.h"
#include "files/file_messages.h"
#include "files/log_file.h"
#include "files/memory_file.h"
#include "files/working_file_lock.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace Qt::StringLiterals;

namespace velmora {
namespace {

using test_support::exited_with_success;
using test_support::FileSizeLimit;
using test_support::limit_child_file_size;
using test_support::may_act_as_other_users;
using test_support::ReadOnlyFolder;
using test_support::run_as_user;
using test_support::UnixUser;

class FilesPosix : public WorkingDirectory {};

// Whole records of 8 bytes, 4096 in all: room enough under the limits below for the note
// beside the log, so the record itself is cut short.
QByteArray whole_records() {
    return QByteArray("2+3 = 5\n").repeated(512);
}

TEST_F(FilesPosix, LogRecordCutShortByTheFileSizeLimitIsRemovedPosix) {
    const struct {
        QByteArray log_before;
        rlim_t limit;
    } cases[] = {
        {whole_records(), 4100},
        // A last line without a line break is ended first; the limit then falls inside the
        // new record.
        {whole_records() + "1/4 = 0,", 4100},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.log_before.right(16).toStdString());
        write(log_file_name, row.log_before);
        {
            const FileSizeLimit limit(row.limit);
            ASSERT_TRUE(limit.applied);
            auto refused = log_calculation(directory(), u"1.5*2", Number(3.0));
            ASSERT_FALSE(refused.has_value());
            EXPECT_EQ(refused.error().kind, FailureKind::log);
            EXPECT_EQ(refused.error().message,
                      u"impossible d'écrire dans le journal JOURNALISATION.TXT : "
                      u"fichier trop volumineux"_s);
        }
        EXPECT_EQ(read(log_file_name), row.log_before);
    }
}

// A working file whose name leads nowhere is one that cannot be read, not a missing one:
// its definitions or memory slots would otherwise vanish silently. A pipe in its place is
// refused without waiting for a writer. Links and pipes are staged with POSIX calls.
TEST_F(FilesPosix, WorkingFileThatLeadsNowhereCannotBeReadPosix) {
    const struct {
        const char* name;
        std::function<int(const QByteArray& path)> make;
        QString cause;
    } cases[] = {
        {"link to itself", [](const QByteArray& path) { return symlink(path, path); },
         u" : trop de liens symboliques"_s},
        {"link to a missing file",
         [](const QByteArray& path) { return symlink(path + ".absent", path); }, u""_s},
        {"two links to each other",
         [](const QByteArray& path) {
             return symlink(path + ".other", path) | symlink(path, path + ".other");
         },
         u" : trop de liens symboliques"_s},
        {"pipe", [](const QByteArray& path) { return mkfifo(path, 0600); },
         u" : ce n'est pas un fichier ordinaire"_s},
    };
    for (const QString& name : {definitions_file_name, memory_file_name}) {
        for (const auto& row : cases) {
            SCOPED_TRACE(name.toStdString() + ", " + row.name);
            ASSERT_EQ(row.make(QFile::encodeName(path(name))), 0);
            auto loaded = load_variables_and_functions(directory());
            ASSERT_FALSE(loaded.has_value());
            EXPECT_EQ(loaded.error().kind, FailureKind::definitions);
            EXPECT_EQ(loaded.error().message, messages::cannot_read_file(name) + row.cause);
            const QByteArray made = QFile::encodeName(path(name));
            unlink(made);
            unlink(made + ".other");
        }
    }
}

// A program killed while appending: a child process appends `formula = 2` and is ended by
// the file size signal when the record crosses `limit`, leaving part of it in the log.
// Returns whether it died that way.
bool append_and_get_killed(const QDir& directory, const QString& formula, rlim_t limit) {
    const pid_t child = fork();
    if (child == 0) {
        limit_child_file_size(limit);
        static_cast<void>(log_calculation(directory, formula, Number(mpz_class(2))));
        _exit(0);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFSIGNALED(status) &&
           WTERMSIG(status) == SIGXFSZ;
}

TEST_F(FilesPosix, RecordOfAProgramKilledWhileAppendingIsCutAwayPosix) {
    const QString long_formula = QString(3000, u'1') + u"+1-1"_s;
    const QString multi_line_formula = u"ABS[\n"_s + QString(3000, u'1') + u"\n+1-1]"_s;
    const struct {
        const char* name;
        QString formula;
        bool then_start_up;  // else the next record heals the log
    } cases[] = {
        {"long record, next record", long_formula, false},
        {"long record, start-up", long_formula, true},
        {"record torn after a line break of its own, next record", multi_line_formula, false},
        {"record torn after a line break of its own, start-up", multi_line_formula, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        write(log_file_name, whole_records());
        ASSERT_TRUE(append_and_get_killed(directory(), row.formula, 4096 + 1000));
        ASSERT_EQ(QFileInfo(path(log_file_name)).size(), 4096 + 1000);
        if (row.then_start_up) {
            ASSERT_TRUE(heal_log(directory()).has_value());
            EXPECT_EQ(read(log_file_name), whole_records());
        } else {
            ASSERT_TRUE(log_calculation(directory(), u"2+3", Number(mpz_class(5))).has_value());
            EXPECT_EQ(read(log_file_name), whole_records() + "2+3 = 5\n");
        }
        const QString note_name = log_file_name + QStringLiteral(".append");
        EXPECT_EQ(QDir(temporary.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{log_file_name, note_name}));
        EXPECT_EQ(read(note_name), QByteArray());
    }
}

TEST_F(FilesPosix, MemoryWritesCutShortByTheFileSizeLimitLeaveTheFormerFilePosix) {
    const QByteArray long_file = "1\n2\n\n\n\n" + QByteArray(4100, '7') + "\n";
    const struct {
        const char* name;
        std::function<bool(const QDir&)> change;
        QByteArray before;
        rlim_t limit;
    } cases[] = {
        {"save M1",
         [](const QDir& folder) { return save_to_memory(folder, 1, Number(0.125)).has_value(); },
         "1\n2\n", 4},
        {"RAZ M", [](const QDir& folder) { return clear_memory(folder).has_value(); }, "1\n2\n", 4},
        {"save M2 of a long file",
         [](const QDir& folder) {
             return save_to_memory(folder, 2, Number(1.0 / 3.0)).has_value();
         },
         long_file, 4112},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        write(memory_file_name, row.before);
        {
            const FileSizeLimit limit(row.limit);
            ASSERT_TRUE(limit.applied);
            EXPECT_FALSE(row.change(directory()));
        }
        EXPECT_EQ(read(memory_file_name), row.before);
        EXPECT_EQ(QDir(temporary.path()).entryList(QDir::Files), QStringList{memory_file_name});
    }
}

// A folder that refuses new files (no lock file, no temporary file beside the target) with
// writable working files in it: every change still goes through, written in place.
TEST_F(FilesPosix, ReadOnlyFolderWithWritableFilesStillSavesPosix) {
    const struct {
        const char* name;
        std::function<bool(const QDir&)> change;
        QString file;
        const char* after;
    } cases[] = {
        {"save M2",
         [](const QDir& folder) { return save_to_memory(folder, 2, Number(120.0)).has_value(); },
         memory_file_name, "1\n120.0\n3\n\n\n"},
        {"RAZ M", [](const QDir& folder) { return clear_memory(folder).has_value(); },
         memory_file_name, "\n\n\n\n\n"},
        {"log",
         [](const QDir& folder) {
             return log_calculation(folder, u"2+3", Number(mpz_class(5))).has_value();
         },
         log_file_name, "1/4 = 0,25\n2+3 = 5\n"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        write(memory_file_name, "1\n2\n3\n");
        write(log_file_name, "1/4 = 0,25\n");
        {
            const ReadOnlyFolder read_only(temporary.path());
            ASSERT_TRUE(read_only.applied);
            EXPECT_TRUE(row.change(directory()));
        }
        EXPECT_EQ(read(row.file), QByteArray(row.after));
        EXPECT_EQ(QDir(temporary.path()).entryList(QDir::Files),
                  (QStringList{log_file_name, memory_file_name}));
    }
}

// Users of a folder shared by a group.
constexpr gid_t shared_group = 60010;
const UnixUser owner{60001, 60001, {shared_group}};
const UnixUser member{60002, 60002, {shared_group}};
const UnixUser stranger{60003, 60003, {}};

void set_owner_and_mode(const QString& path, uid_t user, gid_t group, mode_t mode) {
    require(chown(QFile::encodeName(path).constData(), user, group) == 0 &&
                chmod(QFile::encodeName(path).constData(), mode) == 0,
            "giving " + path.toStdString() + " its owner and mode");
}

struct stat status_of(const QString& path) {
    struct stat status {};
    EXPECT_EQ(stat(QFile::encodeName(path).constData(), &status), 0);
    return status;
}

// In a folder open to every user, one user's program is killed in the middle of a change,
// holding the lock; the lock file or the log note it leaves are its own, readable by others
// only. Another member of the group then changes the file at once.
TEST_F(FilesPosix, LockOfAnotherUsersKilledProgramBlocksNothingPosix) {
    if (!may_act_as_other_users()) GTEST_SKIP() << "only root can act as two users";
    const QString long_formula = QString(3000, u'1') + u"+1-1"_s;
    const struct {
        const char* name;
        std::function<void(const QDir&)> killed_change;
        std::function<bool(const QDir&)> change;
        QString file;
        QByteArray after;
    } cases[] = {
        {"save M2",
         [](const QDir& folder) {
             limit_child_file_size(4);
             static_cast<void>(save_to_memory(folder, 1, Number(0.125)));
         },
         [](const QDir& folder) { return save_to_memory(folder, 2, Number(120.0)).has_value(); },
         memory_file_name, "1\n120.0\n\n\n\n"},
        {"log",
         [&](const QDir& folder) {
             limit_child_file_size(4096 + 1000);
             static_cast<void>(log_calculation(folder, long_formula, Number(mpz_class(2))));
         },
         [](const QDir& folder) {
             return log_calculation(folder, u"2+3", Number(mpz_class(5))).has_value();
         },
         log_file_name, whole_records() + "2+3 = 5\n"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const QTemporaryDir shared;
        const QDir folder(shared.path());
        set_owner_and_mode(shared.path(), 0, 0, 0777);
        for (const auto& [name, bytes] : {std::pair{memory_file_name, QByteArray("1\n2\n")},
                                          std::pair{log_file_name, whole_records()}}) {
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(bytes), bytes.size());
            set_owner_and_mode(file.fileName(), owner.id, shared_group, 0666);
        }
        const int killed = run_as_user(owner, [&] {
            row.killed_change(folder);
            return true;
        });
        ASSERT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGXFSZ) << killed;
        EXPECT_TRUE(exited_with_success(run_as_user(member, [&] { return row.change(folder); })));
        QFile changed(folder.filePath(row.file));
        ASSERT_TRUE(changed.open(QIODevice::ReadOnly));
        EXPECT_EQ(changed.readAll(), row.after);
    }
}

// A member of the folder's group saves the memory file of another member: the new file
// keeps the group and the mode, so its owner goes on reading and saving it. In a folder open
// to all, a user who cannot give the file its group writes it in place when it may, which
// keeps its owner, group and mode, and is refused otherwise, the file unchanged.
TEST_F(FilesPosix, SaveKeepsTheGroupAndModeOfTheMemoryFilePosix) {
    if (!may_act_as_other_users()) GTEST_SKIP() << "only root can act as several users";
    const QString memory_path = path(memory_file_name);
    set_owner_and_mode(temporary.path(), 0, shared_group, 0770);
    write(memory_file_name, "1\n2\n");
    set_owner_and_mode(memory_path, owner.id, shared_group, 0660);

    const auto save = [&](int slot, double value) {
        return save_to_memory(directory(), slot, Number(value)).has_value();
    };
    ASSERT_TRUE(exited_with_success(run_as_user(member, [&] { return save(2, 120.0); })));
    EXPECT_EQ(status_of(memory_path).st_gid, shared_group);
    EXPECT_EQ(status_of(memory_path).st_mode & 07777, 0660u);
    EXPECT_TRUE(exited_with_success(run_as_user(
        owner, [&] { return recall_from_memory(directory(), 2) == u"120.0"_s && save(3, 0.5); })));
    EXPECT_EQ(read(memory_file_name), "1\n120.0\n0.5\n\n\n");

    set_owner_and_mode(temporary.path(), 0, 0, 0777);
    set_owner_and_mode(memory_path, owner.id, shared_group, 0666);
    EXPECT_TRUE(exited_with_success(run_as_user(stranger, [&] { return save(1, 7.0); })));
    EXPECT_EQ(read(memory_file_name), "7.0\n120.0\n0.5\n\n\n");
    EXPECT_EQ(status_of(memory_path).st_uid, owner.id);
    EXPECT_EQ(status_of(memory_path).st_gid, shared_group);
    EXPECT_EQ(status_of(memory_path).st_mode & 07777, 0666u);

    set_owner_and_mode(memory_path, owner.id, shared_group, 0644);
    EXPECT_TRUE(exited_with_success(run_as_user(stranger, [&] {
        const auto refused = save_to_memory(directory(), 1, Number(8.0));
        return !refused &&
               refused.error().message == messages::cannot_keep_access(memory_file_name);
    })));
    EXPECT_EQ(read(memory_file_name), "7.0\n120.0\n0.5\n\n\n");
}

// The first user's program makes the working files (memory, log and its note) in a folder
// shared with a second user; whatever each one's file mode mask, the second one then saves
// and logs. A group folder (setgid) serves its group, a folder open to all (sticky) everyone.
TEST_F(FilesPosix, FilesMadeInASharedFolderServeItsOtherUsersWhateverTheMaskPosix) {
    if (!may_act_as_other_users()) GTEST_SKIP() << "only root can act as several users";
    const struct {
        const char* name;
        gid_t group;
        mode_t folder_mode;
        UnixUser first;
        mode_t first_mask;
        UnixUser second;
        mode_t second_mask;
    } cases[] = {
        {"group folder, masks 077 then 022", shared_group, 02770, owner, 077, member, 022},
        {"group folder, masks 022 then 077", shared_group, 02770, owner, 022, member, 077},
        {"group-writable folder, mask 022 twice", shared_group, 0770, owner, 022, member, 022},
        {"folder open to all, sticky", 0, 01777, owner, 077, stranger, 022},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const QTemporaryDir shared;
        const QDir folder(shared.path());
        set_owner_and_mode(shared.path(), 0, row.group, row.folder_mode);
        const auto save_and_log = [&](mode_t mask, int slot) {
            umask(mask);
            prepare_memory_slots(folder);
            return save_to_memory(folder, slot, Number(mpz_class(slot))).has_value() &&
                   log_calculation(folder, u"1+1", Number(mpz_class(2))).has_value();
        };
        EXPECT_TRUE(exited_with_success(
            run_as_user(row.first, [&] { return save_and_log(row.first_mask, 1); })));
        EXPECT_TRUE(exited_with_success(
            run_as_user(row.second, [&] { return save_and_log(row.second_mask, 2); })));
        QFile memory(folder.filePath(memory_file_name));
        ASSERT_TRUE(memory.open(QIODevice::ReadOnly));
        EXPECT_EQ(memory.readAll(), "1\n2\n\n\n\n");
        QFile log(folder.filePath(log_file_name));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_EQ(log.readAll(), "1+1 = 2\n1+1 = 2\n");
    }
}

// A lock file that a killed program of another user left closed to others (mode 0600, as a
// mask of 077 makes it) neither blocks a member's save nor lets it go on unlocked: the save
// waits for the program holding the memory's lock.
TEST_F(FilesPosix, LockClosedToOthersNeitherBlocksNorUnlocksASavePosix) {
    if (!may_act_as_other_users()) GTEST_SKIP() << "only root can act as several users";
    set_owner_and_mode(temporary.path(), 0, shared_group, 02770);
    write(memory_file_name, "1\n2\n");
    set_owner_and_mode(path(memory_file_name), owner.id, shared_group, 0660);
    const QString left_lock = path(memory_file_name + u".lock"_s);
    write(memory_file_name + u".lock"_s, "");
    set_owner_and_mode(left_lock, owner.id, owner.group, 0600);

    QFile held;
    ASSERT_EQ(take_working_file_lock(directory(), memory_file_name, held), LockTaking::taken);
    int waiting[2];
    ASSERT_EQ(pipe(waiting), 0);
    int status = -1;
    std::thread saving([&] {
        status = run_as_user(member, [&] {
            // The lock held is this test's, not the child's: the opening it inherited is closed.
            held.close();
            const LockWaitNotice notice = [&] {
                [[maybe_unused]] const ssize_t written = ::write(waiting[1], "w", 1);
            };
            set_lock_wait_notice(&notice);
            return save_to_memory(directory(), 4, Number(mpz_class(4))).has_value();
        });
    });
    pollfd told{waiting[0], POLLIN, 0};
    EXPECT_EQ(poll(&told, 1, 30000), 1) << "the save never found the lock held";
    close(waiting[0]);
    close(waiting[1]);
    EXPECT_EQ(read(memory_file_name), "1\n2\n");
    held.close();
    saving.join();
    EXPECT_TRUE(exited_with_success(status));
    EXPECT_EQ(read(memory_file_name), "1\n2\n\n4\n\n");
}

}  // namespace
}  // namespace velmora
