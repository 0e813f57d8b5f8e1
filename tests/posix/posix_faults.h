#pragma once

// Faults that only POSIX systems let a test stage: a file size limit, a folder that refuses
// new files to its own user, and several users sharing a folder. Every test using them is
// named ...Posix.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <vector>

namespace velmora::test_support {

// While alive, no file of this process may grow past `bytes`: a write beyond fails as on a
// full disk (the signal that would end the process is ignored meanwhile). Test output
// redirected to a file is cut as well, so assertions inside its scope print little.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &former_limit);
        former_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = former_limit;
        limit.rlim_cur = bytes;
        applied = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &former_limit);
        std::signal(SIGXFSZ, former_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool applied = false;

  private:
    rlimit former_limit{};
    void (*former_handler)(int) = nullptr;
};

// In a child process, before it starts its program: ends it at once, `what` on its error
// output, when its limit could not be set, so that no test runs the program unlimited and
// passes.
inline void end_child_unless(bool limit_set, std::string_view what) {
    if (limit_set) return;
    // Nothing more can be done when the error output refuses the explanation.
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, what.data(), what.size());
    _exit(125);
}

// For a child process, before it starts its program: files may not grow past `bytes`, and
// the file size signal has its default action, ending the program unless it handles it.
inline void limit_child_file_size(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    end_child_unless(setrlimit(RLIMIT_FSIZE, &limit) == 0, "setrlimit(RLIMIT_FSIZE) refused\n");
}

// For a child process, before it starts its program: its data memory (its heap and other
// private mappings) may not grow past `bytes`; an allocation beyond fails.
inline void limit_child_data(rlim_t bytes) {
    const rlimit limit{bytes, bytes};
    end_child_unless(setrlimit(RLIMIT_DATA, &limit) == 0, "setrlimit(RLIMIT_DATA) refused\n");
}

// While alive, `folder` refuses new files (mode r-x) while the files already in it stay
// writable (mode rw-). Root passes by any mode, so a test run as root acts meanwhile as the
// user nobody. `applied` tells whether the folder really refuses a new file.
class ReadOnlyFolder {
  public:
    explicit ReadOnlyFolder(const QString& folder) : folder(folder) {
        QDirIterator files(folder, QDir::Files);
        while (files.hasNext()) chmod(QFile::encodeName(files.next()).constData(), 0666);
        chmod(QFile::encodeName(folder).constData(), 0555);
        if (geteuid() == 0) as_nobody = setegid(nobody) == 0 && seteuid(nobody) == 0;
        QFile probe(QDir(folder).filePath(QStringLiteral("probe")));
        applied = !probe.open(QIODevice::WriteOnly);
    }
    ~ReadOnlyFolder() {
        if (as_nobody) {
            // A test process that cannot become root again would run its next tests as
            // nobody and report their faults wrongly: it stops instead.
            if (seteuid(0) != 0 || setegid(0) != 0) std::abort();
        }
        chmod(QFile::encodeName(folder).constData(), 0700);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool applied = false;

  private:
    static constexpr uid_t nobody = 65534;
    QString folder;
    bool as_nobody = false;
};

// A user of the system, by number: no account is needed to act as one.
struct UnixUser {
    uid_t id;
    gid_t group;                     // primary group
    std::vector<gid_t> more_groups;  // supplementary groups
};

// Whether this process may act as other users (only root may).
inline bool may_act_as_other_users() {
    return geteuid() == 0;
}

// Runs `action` in a child process acting as `user`, and returns the child's wait status:
// WIFEXITED with status 0 when `action` returned true, 1 when false.
inline int run_as_user(const UnixUser& user, const std::function<bool()>& action) {
    const pid_t child = fork();
    if (child == 0) {
        const bool became = setgroups(user.more_groups.size(), user.more_groups.data()) == 0 &&
                            setresgid(user.group, user.group, user.group) == 0 &&
                            setresuid(user.id, user.id, user.id) == 0;
        _exit(became && action() ? 0 : 1);
    }
    int status = -1;
    if (child < 0 || waitpid(child, &status, 0) != child) return -1;
    return status;
}

inline bool exited_with_success(int status) {
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace velmora::test_support
