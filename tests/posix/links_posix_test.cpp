/*
 * Stages a folder shared by two unprivileged users and checks how the working-file functions treat
 * symbolic links found there. Each test builds a SharedFolder as root, plants a link from a child
 * process so that the link belongs to the chosen user, then runs the change in another child as
 * the victim. Children share no memory with the test, so the outcome comes back as text through a
 * pipe. The parent, still root, then inspects the files behind the links. The order matters: the
 * link has to exist before the change runs.
 */
#include "../files/working_directory.h"
#include "posix_faults.h"

#include "engine/messages.h"
#include "files/definitions_file.h"
#include "files/file_messages.h"
#include "files/log_file.h"
#include "files/memory_file.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace velmora {
namespace {

using test_support::exited_with_success;
using test_support::may_act_as_other_users;
using test_support::run_as_user;
using test_support::UnixUser;

// The two users differ in id and primary group and meet only in this supplementary group, which is
// what lets both write in the 02775 folder.
constexpr gid_t shared_group = 60020;
const UnixUser victim{60021, 60021, {shared_group}};
const UnixUser other_member{60022, 60022, {shared_group}};

// Appended to the message each change gives for its own file, so a refusal for some other reason
// does not match.
const QString link_refused = u" : le fichier est un lien symbolique d'un autre utilisateur"_s;

// A working folder shared as `mode` (owned by `folder_owner`), and beside it a file of the
// victim's that no one else may write, holding `victim_bytes`.
struct SharedFolder {
    // Declared first because the paths below are initialised from it, in declaration order.
    QTemporaryDir root;
    QString folder = root.filePath(u"dossier"_s);
    QString victim_folder = root.filePath(u"privé"_s);
    QString victim_file = victim_folder + u"/a-notes.txt"_s;

    SharedFolder(mode_t mode, uid_t folder_owner, const QByteArray& victim_bytes) {
        require(root.isValid() && QDir(root.path()).mkdir(u"dossier"_s) &&
                    QDir(root.path()).mkdir(u"privé"_s),
                "making the folders");
        const QByteArray native_folder = QFile::encodeName(folder);
        const QByteArray native_victim_folder = QFile::encodeName(victim_folder);
        // QTemporaryDir makes its folder for its owner alone, here root, so without 0755 neither
        // user could reach the shared folder inside. The victim's own folder stays at 0700: the
        // other member can name a path in it as a link's target, which needs no access to it, but
        // cannot open anything there.
        require(chmod(QFile::encodeName(root.path()).constData(), 0755) == 0 &&
                    chown(native_folder.constData(), folder_owner, shared_group) == 0 &&
                    chmod(native_folder.constData(), mode) == 0 &&
                    chown(native_victim_folder.constData(), victim.id, victim.group) == 0 &&
                    chmod(native_victim_folder.constData(), 0700) == 0,
                "sharing the folder");
        write_owned(victim_file, victim_bytes, victim.id, 0600);
    }

    QDir directory() const { return QDir(folder); }
    QString path(const QString& name) const { return directory().filePath(name); }

    static void write_owned(const QString& path, const QByteArray& bytes, uid_t owner,
                            mode_t mode) {
        QFile file(path);
        require(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(),
                "writing " + path.toStdString());
        file.close();
        // The file is created by root, so it is handed over afterwards. The mode is set explicitly
        // because the one given at creation depends on the umask.
        require(chown(QFile::encodeName(path).constData(), owner, shared_group) == 0 &&
                    chmod(QFile::encodeName(path).constData(), mode) == 0,
                "giving " + path.toStdString() + " its owner");
    }

    // `user` makes `name` a link to `target`.
    void link_as(const UnixUser& user, const QString& name, const QString& target) const {
        // The link is made in a child acting as `user` because a link belongs to whoever creates
        // it, and ownership is what these tests vary. `target` is stored as given: it may be
        // missing, and a relative one is resolved from the shared folder.
        require(exited_with_success(
                    run_as_user(user,
                                [&] {
                                    return symlink(QFile::encodeName(target).constData(),
                                                   QFile::encodeName(path(name)).constData()) == 0;
                                })),
                "linking " + name.toStdString());
    }

    // Read as root, so the 0600 mode does not matter. An absent file gives nullopt, which keeps it
    // distinct from an empty one.
    std::optional<QByteArray> victim_bytes() const {
        QFile file(victim_file);
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        return file.readAll();
    }
};

// Runs `change` as the victim; it returns the failure's message, empty on success.
QString message_of_victims(const std::function<QString()>& change) {
    int pipe_ends[2];
    require(pipe(pipe_ends) == 0, "a pipe");
    // The child is waited for before the pipe is read, so the message must fit in the pipe's
    // buffer or the child would block. An empty message writes 0 bytes, which equals its size and
    // counts as success.
    const int status = run_as_user(victim, [&] {
        const QByteArray message = change().toUtf8();
        return ::write(pipe_ends[1], message.constData(), message.size()) == message.size();
    });
    // The parent's own writing end must be closed first: readAll() meets the end of the data only
    // once no writer is left.
    close(pipe_ends[1]);
    QFile told;
    require(told.open(pipe_ends[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle),
            "reading the pipe");
    const QByteArray message = told.readAll();
    require(exited_with_success(status), "the victim's change ran");
    return QString::fromUtf8(message);
}

template <typename Value>
QString failure_of(const Expected<Value>& outcome) {
    return outcome ? QString() : outcome.error().message;
}

// The folders in which another user may make a link among a victim's working files.
struct FolderCase {
    const char* name;
    mode_t mode;
    uid_t owner;
};
// Group 60020 has rwx in the first folder, everyone in the other two. The sticky bit of the second
// lets only an entry's owner, the folder's owner or root remove or rename that entry, so there the
// victim cannot clear away the other member's link.
const FolderCase shared_folders[] = {
    {"group folder", 02775, 0},
    {"sticky folder", 01777, 0},
    {"the other member's folder, which the victim may write", 0777, other_member.id},
};

// Each working file as another user's link to a file of the victim's: nothing is read,
// written or created through it, and the change says why.
TEST(LinksPosix, WorkingFileLinkedByAnotherUserIsNeitherReadNorWrittenPosix) {
    // Comes before any SharedFolder, whose constructor needs root for chown.
    if (!may_act_as_other_users()) GTEST_SKIP() << "only root can act as several users";
    const struct {
        const char* name;
        QString file;
        std::function<QString(const QDir&)> change;
        // The start of the expected message. It differs even for one file: saving M1 reports that
        // the memory file cannot be read, clearing it that it cannot be written.
        QString message;
    } changes[] = {
        {"save M1", memory_file_name,
         [](const QDir& folder) { return failure_of(save_to_memory(folder, 1, Number(5.0))); },
         messages::cannot_read_file(memory_file_name)},
        {"RAZ M", memory_file_name,
         [](const QDir& folder) { return failure_of(clear_memory(folder)); },
         messages::cannot_write_file(memory_file_name)},
        {"evaluation", definitions_file_name,
         [](const QDir& folder) { return failure_of(load_variables_and_functions(folder)); },
         messages::cannot_read_file(definitions_file_name)},
        {"log", log_file_name,
         [](const QDir& folder) {
             return failure_of(log_calculation(folder, u"2+2", Number(mpz_class(4))));
         },
         messages::cannot_write_log(log_file_name)},
        {"clear log", log_file_name,
         [](const QDir& folder) { return failure_of(clear_log(folder)); },
         messages::cannot_write_log(log_file_name)},
    };
    for (const FolderCase& place : shared_folders) {
        for (const auto& row : changes) {
            // A dangling link covers creation: opening it for writing would make the missing file
            // in the victim's folder.
            for (const bool target_exists : {true, false}) {
                SCOPED_TRACE(std::string(place.name) + ", " + row.name +
                             (target_exists ? "" : ", target missing"));
                const SharedFolder shared(place.mode, place.owner, "12\nthèse\n");
                if (!target_exists) require(QFile::remove(shared.victim_file), "removing");
                shared.link_as(other_member, row.file, shared.victim_file);
                // The victim may read and write the target, so file permissions alone would not
                // stop the change.
                EXPECT_EQ(message_of_victims([&] { return row.change(shared.directory()); }),
                          row.message + link_refused);
                // With the target removed, nullopt shows that nothing was created in its place.
                EXPECT_EQ(shared.victim_bytes(),
                          target_exists ? std::optional<QByteArray>("12\nthèse\n") : std::nullopt);
                EXPECT_TRUE(QFileInfo(shared.path(row.file)).isSymLink());
            }
        }
    }
}

// The files the program makes beside the working files, found as another user's links: the
// log's note and a left new copy. They are removed or refused, never followed; the change
// goes on.
TEST(LinksPosix, OwnFileLinkedByAnotherUserIsNeverFollowedPosix) {
    if (!may_act_as_other_users()) GTEST_SKIP() << "only root can act as several users";
    const struct {
        const char* name;
        QString link;
        QString file;
        std::function<QString(const QDir&)> change;
    } cases[] = {
        {"the log's note", log_file_name + u".append"_s, log_file_name,
         [](const QDir& folder) {
             return failure_of(log_calculation(folder, u"3+3", Number(mpz_class(6))));
         }},
        {"a new copy left by a killed save", memory_file_name + u".Ab3dE9"_s, memory_file_name,
         [](const QDir& folder) { return failure_of(save_to_memory(folder, 1, Number(5.0))); }},
    };
    for (const FolderCase& place : shared_folders) {
        for (const auto& row : cases) {
            SCOPED_TRACE(std::string(place.name) + ", " + row.name);
            const SharedFolder shared(place.mode, place.owner, "0 7\n2+2 = 4\n");
            // The ordinary working file exists, empty and owned by the victim, so that the planted
            // link beside it is the only obstacle.
            SharedFolder::write_owned(shared.path(row.file), "", victim.id, 0660);
            shared.link_as(other_member, row.link, shared.victim_file);
            // Success is expected here, unlike in the test above: a null QString equals the empty
            // message.
            EXPECT_EQ(message_of_victims([&] { return row.change(shared.directory()); }),
                      QString());
            EXPECT_EQ(shared.victim_bytes(), "0 7\n2+2 = 4\n");
        }
    }
}

// A user's own links are followed: definitions kept elsewhere are read, and a save replaces
// the content of the linked file, the link staying a link.
TEST(LinksPosix, OwnLinkIsFollowedPosix) {
    if (!may_act_as_other_users()) GTEST_SKIP() << "only root can act as several users";
    const SharedFolder shared(02775, 0, "Taux=20%\n");
    shared.link_as(victim, definitions_file_name, shared.victim_file);
    const QString target = shared.victim_folder + u"/a-memoire.txt"_s;
    SharedFolder::write_owned(target, "1\n2\n", victim.id, 0600);
    // Relative on purpose: from "dossier", "../privé" leads to the victim's folder.
    shared.link_as(victim, memory_file_name, u"../privé/a-memoire.txt"_s);
    // This target does not exist yet, so the log has to be created through the link.
    shared.link_as(victim, log_file_name, target + u".log"_s);
    EXPECT_EQ(message_of_victims([&] {
                  const auto definitions = load_variables_and_functions(shared.directory());
                  if (!definitions) return definitions.error().message;
                  // The file holds a single definition, yet three variables are expected, with
                  // Taux first.
                  const bool read = definitions->variables.size() == 3 &&
                                    definitions->variables[0].name == u"Taux"_s;
                  // A failed check is returned as text, since an assertion failing in the child
                  // would not be recorded in the parent.
                  return read ? failure_of(save_to_memory(shared.directory(), 2, Number(120.0)))
                              : u"not read"_s;
              }),
              QString());
    QFile memory(target);
    ASSERT_TRUE(memory.open(QIODevice::ReadOnly));
    // The file started as "1\n2\n": slot 2 becomes 120.0, slot 1 keeps its text, and slots 3 to 5
    // are written as empty lines, five lines in all.
    EXPECT_EQ(memory.readAll(), "1\n120.0\n\n\n\n");
    // A save that renamed a new copy over the link's own name would leave a regular file here.
    EXPECT_TRUE(QFileInfo(shared.path(memory_file_name)).isSymLink());
    EXPECT_EQ(
        message_of_victims([&] {
            return failure_of(log_calculation(shared.directory(), u"1+1", Number(mpz_class(2))));
        }),
        QString());
    QFile log(target + u".log"_s);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), "1+1 = 2\n");
}

}  // namespace
}  // namespace velmora
