/*
 * Provokes real faults of the file system and checks that a failed memory save or log record names
 * the right cause in French. Both tests run the same two changes from one shared table, each
 * change returning its failure's message, and compare it with the row's fixed start followed by
 * the expected cause. The working files must be written before the fault is staged, since the
 * fault then prevents writing. A test skips itself where the process may not mount a file system
 * or act as another user.
 */
#include "posix_faults.h"

#include "files/log_file.h"
#include "files/memory_file.h"
#include "tests/required.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>

using namespace Qt::StringLiterals;

namespace velmora {
namespace {

using test_support::exited_with_success;
using test_support::may_act_as_other_users;
using test_support::run_as_user;
using test_support::UnixUser;

// A file system of its own for one test: a tmpfs of 256 KiB mounted on a temporary folder,
// unmounted when the test ends. `mounted` is false where this process may not mount one.
struct SmallFileSystem {
    QTemporaryDir folder;
    bool mounted = false;
    std::string why_not;

    SmallFileSystem() {
        if (!folder.isValid()) return;
        mounted = mount("tmpfs", QFile::encodeName(folder.path()).constData(), "tmpfs", 0,
                        "size=256k,mode=0755") == 0;
        if (!mounted)
            why_not = std::string("no tmpfs can be mounted here: ") + std::strerror(errno);
    }
    ~SmallFileSystem() {
        // This runs before `folder` is destroyed, so the mount is gone when QTemporaryDir removes
        // the directory. MNT_DETACH takes it out of the tree even while something still uses it.
        if (mounted) umount2(QFile::encodeName(folder.path()).constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    QDir directory() const { return QDir(folder.path()); }

    void write(const QString& name, const QByteArray& bytes, mode_t mode = 0644) const {
        QFile file(directory().filePath(name));
        // The mode is set by chmod after the file is made, so the process's file mode mask has no
        // say in it.
        require(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
                    chmod(QFile::encodeName(file.fileName()).constData(), mode) == 0,
                "writing " + name.toStdString());
    }

    // Fills the file system: a file grows until no block is left.
    void fill() const {
        QFile filler(directory().filePath(u"remplissage"_s));
        // Unbuffered, so that each write reaches the file system and its result tells when space
        // runs out; a buffer would accept blocks that never fit.
        require(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered), "making the filler");
        const QByteArray block(4096, 'x');
        // At most 64 blocks of 4096 bytes fit in 256 KiB, so the loop ends soon; the filler stays
        // and keeps the space taken.
        while (filler.write(block) == block.size()) {
        }
    }

    void make_read_only() const {
        require(mount("tmpfs", QFile::encodeName(folder.path()).constData(), "tmpfs",
                      MS_REMOUNT | MS_RDONLY, "size=256k") == 0,
                "remounting read-only");
    }
};

// The two changes every user makes, each with the start of its failure's message.
struct ChangeCase {
    const char* name;
    std::function<QString(const QDir&)> change;
    QString message;
};

template <typename Value>
QString failure_of(const Expected<Value>& outcome) {
    // A change that unexpectedly succeeds gives a text that matches no expected message, so the
    // comparison fails readably.
    return outcome ? u"no failure"_s : outcome.error().message;
}

const ChangeCase changes[] = {
    {"save M1",
     [](const QDir& folder) { return failure_of(save_to_memory(folder, 1, Number(120.0))); },
     u"impossible d'écrire le fichier MEMOIRE.TXT"_s},
    {"log",
     [](const QDir& folder) {
         return failure_of(log_calculation(folder, u"2+2", Number(mpz_class(4))));
     },
     u"impossible d'écrire dans le journal JOURNALISATION.TXT"_s},
};

// The system's reason, in French, after the message that names the file.
TEST(FailureCausesPosix, FullOrReadOnlyFileSystemIsToldPosix) {
    const struct {
        const char* name;
        std::function<void(const SmallFileSystem&)> stage;
        QString cause;
    } faults[] = {
        {"full disk", [](const SmallFileSystem& disk) { disk.fill(); }, u" : disque plein"_s},
        {"read-only file system", [](const SmallFileSystem& disk) { disk.make_read_only(); },
         u" : système de fichiers en lecture seule"_s},
    };
    for (const auto& fault : faults) {
        for (const ChangeCase& row : changes) {
            SCOPED_TRACE(std::string(fault.name) + ", " + row.name);
            // A new file system for each pair, so that a full or read-only one never serves the
            // next change.
            const SmallFileSystem disk;
            if (!disk.mounted) GTEST_SKIP() << disk.why_not;
            disk.write(memory_file_name, "1\n2\n");
            disk.write(log_file_name, "");
            fault.stage(disk);
            EXPECT_EQ(row.change(disk.directory()), row.message + fault.cause);
        }
    }
}

// A folder and files the user may only read: the save and the record say so.
TEST(FailureCausesPosix, RefusedPermissionIsToldPosix) {
    if (!may_act_as_other_users()) GTEST_SKIP() << "root passes every permission";
    const QTemporaryDir temporary;
    require(temporary.isValid(), "a folder");
    const QDir folder(temporary.path());
    for (const QString& name : {memory_file_name, log_file_name}) {
        QFile file(folder.filePath(name));
        require(file.open(QIODevice::WriteOnly) && file.write("1\n") == 2, "writing");
        require(chmod(QFile::encodeName(file.fileName()).constData(), 0444) == 0, "read only");
    }
    // Both modes matter: the closed folder refuses a new file beside the old one, and the 0444
    // files refuse writing in place. 0555 also lets the other user enter the folder.
    require(chmod(QFile::encodeName(temporary.path()).constData(), 0555) == 0, "closing");
    for (const ChangeCase& row : changes) {
        SCOPED_TRACE(row.name);
        // The change runs in another process, so its verdict comes back as the exit status and the
        // message goes to the error output for diagnosis.
        EXPECT_TRUE(exited_with_success(run_as_user(UnixUser{65534, 65534, {}}, [&] {
            const QString message = row.change(folder);
            std::cerr << message.toStdString() << '\n';
            return message == row.message + u" : permission refusée"_s;
        })));
    }
    // Gives the owner write permission back so that QTemporaryDir can delete the files.
    chmod(QFile::encodeName(temporary.path()).constData(), 0700);
}

}  // namespace
}  // namespace velmora
