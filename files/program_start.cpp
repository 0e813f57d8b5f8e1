#include "files/program_start.h"

#include "files/log_file.h"

#include <QFileInfo>

#include <csignal>

namespace velmora {
namespace {

// POSIX systems end a program that writes past its file size limit (ulimit -f) with
// SIGXFSZ; ignored, the write fails with EFBIG and is reported like a full disk. Windows
// has no such limit.
void let_oversized_writes_fail() {
#ifdef Q_OS_UNIX
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace

void prepare_working_files(const QDir& directory) {
    let_oversized_writes_fail();
    // A log that cannot be repaired now fails, and says so, at the next record.
    static_cast<void>(heal_log(directory));
}

bool enter_velmora_folder_in(const QString& documents) {
    if (documents.isEmpty()) return false;
    const QString folder = QDir(documents).filePath(QStringLiteral("Velmora"));
    return QDir().mkpath(folder) && QDir::setCurrent(folder);
}

QString installed_guide_folder(const QString& program_folder) {
    const QDir programs(program_folder);
    const QString documentation =
        QDir::cleanPath(programs.filePath(QStringLiteral("../share/doc/velmora/guide")));
    for (const QString& folder :
         {documentation, QDir::cleanPath(programs.filePath(QStringLiteral("guide")))})
        if (QFileInfo(QDir(folder).filePath(QStringLiteral("index.html"))).isFile()) return folder;
    return documentation;
}

}  // namespace velmora
