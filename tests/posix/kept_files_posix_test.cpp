#include "../files/trusted_stamps.h"
#include "posix_faults.h"

#include "engine/messages.h"
#include "engine/pipeline.h"
#include "files/definitions_file.h"
#include "files/file_messages.h"
#include "files/kept_file.h"
#include "files/working_files_in.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace velmora {
namespace {

using test_support::exited_with_success;
using test_support::may_act_as_other_users;
using test_support::run_as_user;
using test_support::UnixUser;

// Runs `check` as a user whom file permissions bind: this process itself, or, for root,
// whom they do not bind, a child process acting as the user nobody.
bool check_as_a_bound_user(const std::function<bool()>& check) {
    if (!may_act_as_other_users()) return check();
    return exited_with_success(run_as_user(UnixUser{65534, 65534, {}}, check));
}

// Taking the read permission away changes only the file's status change time: the next
// evaluation fails as reading afresh does, although the stamp was trusted.
TEST(KeptWorkingFilesPosix, FileMadeUnreadableFailsTheNextEvaluationPosix) {
    const QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    const QDir folder(temporary.path());
    const QString path = folder.filePath(definitions_file_name);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write("A=11\n"), 5);
    }
    const QByteArray native_folder = QFile::encodeName(temporary.path());
    const QByteArray native_path = QFile::encodeName(path);
    ASSERT_EQ(chmod(native_folder.constData(), 0777), 0);
    if (may_act_as_other_users()) {
        ASSERT_EQ(chown(native_path.constData(), 65534, 65534), 0);
    }
    test_support::await_trusted_stamps({path});

    EXPECT_TRUE(check_as_a_bound_user([&] {
        const WorkingFiles files = working_files_in(folder);
        EngineState state;
        const bool read = evaluate_expression(u"A", {}, state, files)
                              .result_line.startsWith(messages::result_prefix);
        const bool made_unreadable = chmod(native_path.constData(), 0200) == 0;
        const QString expected = messages::error_prefix +
                                 messages::cannot_read_file(definitions_file_name) +
                                 u" : permission refusée"_s;
        return read && made_unreadable &&
               evaluate_expression(u"A", {}, state, files).result_line == expected;
    }));
}

}  // namespace
}  // namespace velmora
