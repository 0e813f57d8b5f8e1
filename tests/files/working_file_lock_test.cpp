#include "files/working_file_lock.h"

#include "files/definitions_file.h"
#include "files/log_file.h"
#include "files/memory_file.h"
#include "working_directory.h"

#include <QDateTime>
#include <QFileInfo>

#include <chrono>
#include <functional>
#include <thread>

namespace velmora {
namespace {

class WorkingFileLock : public WorkingDirectory {};

// Each change of a working file that another program in the folder could make at the same
// time, with the file it guards.
struct LockedChange {
    const char* name;
    QString file;
    std::function<bool(const QDir&)> change;
};

const LockedChange locked_changes[] = {
    {"save M2", memory_file_name,
     [](const QDir& folder) { return save_to_memory(folder, 2, Number(120.0)).has_value(); }},
    {"RAZ M", memory_file_name,
     [](const QDir& folder) { return clear_memory(folder).has_value(); }},
    {"template", definitions_file_name,
     [](const QDir& folder) { return write_definitions_template(folder).has_value(); }},
    {"log", log_file_name,
     [](const QDir& folder) {
         return log_calculation(folder, u"2+3", Number(mpz_class(5))).has_value();
     }},
    {"clear log", log_file_name, [](const QDir& folder) { return clear_log(folder).has_value(); }},
};

// The lock held by another program makes the change wait, and the change goes through once
// the lock is released.
TEST_F(WorkingFileLock, ChangeWaitsForTheProgramHoldingTheLock) {
    for (const LockedChange& row : locked_changes) {
        SCOPED_TRACE(row.name);
        write(memory_file_name, "1\n2\n");
        write(log_file_name, "1/4 = 0,25\n");
        QFile::remove(path(definitions_file_name));
        const std::optional<QByteArray> before = read(row.file);

        QLockFile held(working_file_lock_path(directory(), row.file));
        ASSERT_TRUE(held.tryLock(0));
        bool changed = false;
        std::thread other([&] { changed = row.change(directory()); });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(read(row.file), before);
        held.unlock();
        other.join();
        EXPECT_TRUE(changed);
        EXPECT_NE(read(row.file), before);
    }
}

// A lock file that a program killed during a change left behind blocks nothing for long:
// it is taken over once old, and removed after the change.
TEST_F(WorkingFileLock, LockLeftBehindIsTakenOver) {
    for (const LockedChange& row : locked_changes) {
        SCOPED_TRACE(row.name);
        write(memory_file_name, "1\n2\n");
        const QString lock_path = working_file_lock_path(directory(), row.file);
        {
            QFile left(lock_path);
            ASSERT_TRUE(left.open(QIODevice::WriteOnly));
            left.write("99999999\nvelmora\nelsewhere\n");
            ASSERT_TRUE(left.flush());
            ASSERT_TRUE(left.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600),
                                         QFileDevice::FileModificationTime));
        }
        EXPECT_TRUE(row.change(directory()));
        EXPECT_FALSE(QFileInfo::exists(lock_path));
    }
}

}  // namespace
}  // namespace velmora
