#include "window/desktop_launchers.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QProcess>

namespace velmora {
namespace {

// Waits for the program's end in a local event loop rather than in QProcess::execute, which
// would stop the windows from drawing themselves until the editor is closed.
bool run_program_and_wait(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    QEventLoop waiting;
    QObject::connect(&process, &QProcess::finished, &waiting, &QEventLoop::quit);
    process.start(program, arguments);
    if (!process.waitForStarted(-1)) return false;
    // The exit status is of no interest: an editor that failed simply did not change the file.
    if (process.state() != QProcess::NotRunning) waiting.exec();
    return true;
}

}  // namespace

DesktopLaunchers desktop_launchers() {
    return DesktopLaunchers{
        .run_and_wait = run_program_and_wait,
        .open_url = [](const QUrl& address) { return QDesktopServices::openUrl(address); },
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
