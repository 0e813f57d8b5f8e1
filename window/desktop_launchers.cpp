#include "window/desktop_launchers.h"

#include <QDesktopServices>
#include <QProcess>

namespace velmora {

DesktopLaunchers desktop_launchers() {
    return DesktopLaunchers{
        // The exit status is of no interest: an editor that failed to start simply did not
        // change the file.
        .run_and_wait = [](const QString& program,
                           const QStringList& arguments) { QProcess::execute(program, arguments); },
        .open_url = [](const QUrl& address) { QDesktopServices::openUrl(address); },
    };
}

EditorCommand editor_command(const QString& file_path) {
#if defined(Q_OS_WIN)
    return {QStringLiteral("notepad"), {file_path}};
#elif defined(Q_OS_MACOS)
    return {QStringLiteral("open"), {QStringLiteral("-W"), QStringLiteral("-t"), file_path}};
#else
    return {QStringLiteral("xdg-open"), {file_path}};
#endif
}

}  // namespace velmora
