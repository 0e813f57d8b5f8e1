#include "files/working_file_lock.h"

#include "files/definitions_file.h"
#include "files/definitions_template.h"
#include "files/log_file.h"
#include "files/memory_file.h"
#include "working_directory.h"

#include <QFileInfo>
#include <QProcess>
#include <QSemaphore>

#include <chrono>
#include <functional>
#include <thread>

namespace velmora {
namespace {

class WorkingFileLock : public WorkingDirectory {
  protected:
    // The files as a change finds them: a memory file, a log, no definitions file yet.
    void prepare_files() const {
        write(memory_file_name, "1\n2\n");
        write(log_file_name, "1/4 = 0,25\n");
        QFile::remove(path(definitions_file_name));
    }
};

// Each change of a working file that another program in the folder could make at the same
// time, with the file it changes and the file whose lock guards it.
struct LockedChange {
    const char* name;
    QString file;
    QString locked;
    std::function<bool(const QDir&)> change;
};

const LockedChange locked_changes[] = {
    {"save M2", memory_file_name, memory_file_name + QStringLiteral(".lock"),
     [](const QDir& folder) { return save_to_memory(folder, 2, Number(120.0)).has_value(); }},
    {"RAZ M", memory_file_name, memory_file_name + QStringLiteral(".lock"),
     [](const QDir& folder) { return clear_memory(folder).has_value(); }},
    {"template", definitions_file_name, definitions_file_name + QStringLiteral(".lock"),
     [](const QDir& folder) { return write_definitions_template(folder).has_value(); }},
    {"log", log_file_name, log_file_name,
     [](const QDir& folder) {
         return log_calculation(folder, u"2+3", Number(mpz_class(5))).has_value();
     }},
    {"clear log", log_file_name, log_file_name,
     [](const QDir& folder) { return clear_log(folder).has_value(); }},
};

// The change of `row` run on another thread while the lock is held, checked to wait: it
// finds the lock held, and the file is unchanged then. `release` ends the holding; the
// change then goes through.
void expect_change_waits_until_released(const LockedChange& row, const QDir& folder,
                                        const std::function<void()>& release) {
    QFile file(folder.filePath(row.file));
    const auto bytes = [&] {
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("-");
    };
    const QByteArray before = bytes();
    file.close();
    bool changed = false;
    QSemaphore waiting;
    const LockWaitNotice notice = [&] { waiting.release(); };
    std::thread other([&] {
        set_lock_wait_notice(&notice);
        changed = row.change(folder);
        set_lock_wait_notice(nullptr);
    });
    EXPECT_TRUE(waiting.tryAcquire(1, 30000)) << "the change never found the lock held";
    EXPECT_EQ(bytes(), before);
    file.close();
    release();
    other.join();
    EXPECT_TRUE(changed);
    EXPECT_NE(bytes(), before);
}

TEST_F(WorkingFileLock, ChangeWaitsForAnotherOpeningHoldingTheLock) {
    for (const LockedChange& row : locked_changes) {
        SCOPED_TRACE(row.name);
        prepare_files();
        QFile held(path(row.locked));
        if (row.locked == row.file)
            ASSERT_TRUE(held.open(QIODevice::ReadWrite) && lock_open_file(held));
        else
            ASSERT_EQ(take_working_file_lock(directory(), row.file, held), LockTaking::taken);
        expect_change_waits_until_released(row, directory(), [&] { held.close(); });
    }
}

// Another program holds the lock, then is killed: the system drops its lock with it, and
// the waiting change goes through.
TEST_F(WorkingFileLock, LockOfAKilledProgramIsReleased) {
    for (const LockedChange& row : locked_changes) {
        SCOPED_TRACE(row.name);
        prepare_files();
        QProcess holder;
        holder.setWorkingDirectory(temporary.path());
        // Made absolute here: under Wine the build's path has no drive letter yet.
        holder.start(QFileInfo(QStringLiteral(VELMORA_LOCK_HOLDER_PATH)).absoluteFilePath(),
                     {row.file});
        ASSERT_TRUE(holder.waitForReadyRead(30000)) << holder.errorString().toStdString();
        ASSERT_EQ(holder.readLine().trimmed(), "held");
        expect_change_waits_until_released(row, directory(), [&] {
            // Wine once crashed the test when the holder was killed in its first moments,
            // just after it told "held": it is given a moment to settle.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            holder.kill();
            EXPECT_TRUE(holder.waitForFinished(30000));
        });
    }
}

// Lock files as killed programs, power cuts or other users leave them block nothing: what
// they hold and their mode do not matter. They stay in the folder.
TEST_F(WorkingFileLock, LockFileLeftBehindBlocksNothing) {
    const struct {
        const char* name;
        QByteArray content;
        QFileDevice::Permissions permissions;
    } left_files[] = {
        {"empty, as a power cut leaves it", "", QFileDevice::ReadOwner | QFileDevice::WriteOwner},
        {"torn", "4242\nvelm", QFileDevice::ReadOwner | QFileDevice::WriteOwner},
        {"read-only", "4242\nvelmora\n", QFileDevice::ReadOwner | QFileDevice::ReadOther},
    };
    for (const auto& left : left_files) {
        for (const LockedChange& row : locked_changes) {
            if (row.locked == row.file) continue;
            SCOPED_TRACE(std::string(left.name) + ", " + row.name);
            prepare_files();
            write(row.locked, left.content);
            ASSERT_TRUE(QFile::setPermissions(path(row.locked), left.permissions));
            EXPECT_TRUE(row.change(directory()));
            EXPECT_EQ(read(row.locked), left.content);
            QFile::setPermissions(path(row.locked),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }
}

}  // namespace
}  // namespace velmora
