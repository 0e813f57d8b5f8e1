/*
 * Checks what the program does with folders at its start: it makes and enters a Velmora folder
 * inside a given documents folder, and works out the guide's folder from that of the programs.
 * Entering a folder changes the current directory of the whole process, so the fixture of the
 * first tests remembers the starting directory and returns to it. The last test only compares
 * returned paths and uses the plain working directory.
 */
#include "files/program_start.h"
#include "working_directory.h"

#include <QFileInfo>

namespace velmora {
namespace {

// Each test starts and ends in the directory the tests were started in.
class VelmoraFolderInDocuments : public WorkingDirectory {
  protected:
    // Going back must come before the temporary folder is removed, as some systems refuse to
    // delete a current directory. The next fixture also reads its own starting directory from
    // here.
    void TearDown() override { ASSERT_TRUE(QDir::setCurrent(former_directory)); }

    // currentPath may have symbolic links resolved while the temporary path still goes through
    // one. A path that does not exist gives an empty string, so call this after the folder is
    // made.
    QString canonical(const QString& path) const { return QFileInfo(path).canonicalFilePath(); }

    QString former_directory = QDir::currentPath();
};

TEST_F(VelmoraFolderInDocuments, FolderIsMadeWhenMissingAndEntered) {
    const struct {
        const char* case_name;
        QString documents;  // made beforehand when it ends in "Documents"
    } cases[] = {
        {"Documents without Velmora", QStringLiteral("Documents")},
        {"Documents missing too", QStringLiteral("absent/Documents")},
        {"a name that is not ASCII", QStringLiteral("Élodie/Mes documents")},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.case_name);
        const QString documents = path(one.documents);
        // Only the first case finds its documents folder. In the others the parent is missing as
        // well, so the call has to make the whole chain, such as absent, Documents and Velmora.
        if (one.documents == QStringLiteral("Documents")) {
            ASSERT_TRUE(QDir().mkpath(documents));
        }
        ASSERT_TRUE(enter_velmora_folder_in(documents));
        EXPECT_TRUE(QFileInfo(documents + QStringLiteral("/Velmora")).isDir());
        EXPECT_EQ(QDir::currentPath(), canonical(documents + QStringLiteral("/Velmora")));
        ASSERT_TRUE(QDir::setCurrent(former_directory));
    }
}

TEST_F(VelmoraFolderInDocuments, ExistingFolderKeepsTheUsersFiles) {
    ASSERT_TRUE(directory().mkpath(QStringLiteral("Documents/Velmora")));
    write(QStringLiteral("Documents/Velmora/MEMOIRE.TXT"), "12\r\n");
    ASSERT_TRUE(enter_velmora_folder_in(path(QStringLiteral("Documents"))));
    EXPECT_EQ(QDir::currentPath(), canonical(path(QStringLiteral("Documents/Velmora"))));
    EXPECT_EQ(read(QStringLiteral("Documents/Velmora/MEMOIRE.TXT")), QByteArray("12\r\n"));
}

TEST_F(VelmoraFolderInDocuments, FolderThatCannotBeMadeLeavesTheCurrentDirectory) {
    ASSERT_TRUE(directory().mkpath(QStringLiteral("Documents")));
    // A plain file already bears the folder's name, so no folder can be made there.
    write(QStringLiteral("Documents/Velmora"), "a file where the folder should be");
    const struct {
        const char* case_name;
        QString documents;
    } cases[] = {
        {"a file named Velmora", path(QStringLiteral("Documents"))},
        {"no Documents folder known", QString()},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.case_name);
        EXPECT_FALSE(enter_velmora_folder_in(one.documents));
        // Both sides come from currentPath, so no links need resolving here.
        EXPECT_EQ(QDir::currentPath(), former_directory);
    }
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// The guide beside the programs of each layout: a Linux install (bin/ and share/doc/), a
// Windows folder or a build (guide/ beside the programs), and none.
TEST_F(WorkingDirectory, InstalledGuideIsFoundWhereEachLayoutPutsIt) {
    ASSERT_TRUE(directory().mkpath(QStringLiteral("usr/bin")));
    ASSERT_TRUE(directory().mkpath(QStringLiteral("usr/share/doc/velmora/guide")));
    write(QStringLiteral("usr/share/doc/velmora/guide/index.html"), "<html/>");
    ASSERT_TRUE(directory().mkpath(QStringLiteral("Velmora/guide")));
    write(QStringLiteral("Velmora/guide/index.html"), "<html/>");
    ASSERT_TRUE(directory().mkpath(QStringLiteral("sans-guide/bin")));

    EXPECT_EQ(installed_guide_folder(path(QStringLiteral("usr/bin"))),
              path(QStringLiteral("usr/share/doc/velmora/guide")));
    EXPECT_EQ(installed_guide_folder(path(QStringLiteral("Velmora"))),
              path(QStringLiteral("Velmora/guide")));
    // Without a guide the answer is still a path, that of the Linux layout, and not an empty
    // string.
    EXPECT_EQ(installed_guide_folder(path(QStringLiteral("sans-guide/bin"))),
              path(QStringLiteral("sans-guide/share/doc/velmora/guide")));
}

}  // namespace
}  // namespace velmora
