#include "window/desktop_launchers.h"

#include "window/desktop_entry.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QProcess>

namespace velmora {
namespace {

bool ended_well(const QProcess& process, const ProgramCommand& command) {
    if (!command.exit_status_tells_whether_opened) return true;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Waits for the program's end in a local event loop rather than in QProcess::execute, which
// would stop the windows from drawing themselves until the editor is closed.
bool run_program_and_wait(const ProgramCommand& command) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    QEventLoop waiting;
    QObject::connect(&process, &QProcess::finished, &waiting, &QEventLoop::quit);
    process.start(command.program, command.arguments);
    if (!process.waitForStarted(-1)) return false;
    if (process.state() != QProcess::NotRunning) waiting.exec();
    return ended_well(process, command);
}

void open_in_browser(const QUrl& address, std::function<void(bool opened)> report) {
    if (std::optional<ProgramCommand> opener = browser_opener(address))
        start_and_report(*opener, std::move(report));
    else
        report(QDesktopServices::openUrl(address));
}

}  // namespace

DesktopLaunchers desktop_launchers() {
    return DesktopLaunchers{.run_and_wait = run_program_and_wait, .open_url = open_in_browser};
}

ProgramCommand editor_command(const QString& file_path) {
#if defined(Q_OS_WIN)
    return {QStringLiteral("notepad"), {file_path}, false};
#elif defined(Q_OS_MACOS)
    return {QStringLiteral("open"), {QStringLiteral("-W"), QStringLiteral("-t"), file_path}, true};
#else
    if (std::optional<ProgramCommand> editor = plain_text_editor_command(file_path)) return *editor;
    return {QStringLiteral("xdg-open"), {file_path}, true};
#endif
}

std::optional<ProgramCommand> browser_opener(const QUrl& address) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // QDesktopServices starts xdg-open detached and never learns that it found no browser.
    return ProgramCommand{QStringLiteral("xdg-open"), {address.toString(QUrl::FullyEncoded)}, true};
#else
    (void)address;
    return std::nullopt;
#endif
}

void start_and_report(const ProgramCommand& command, std::function<void(bool opened)> report) {
    // Owned by the application, so that a process still running when the program ends is
    // let go of with it, its report never made.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    auto shared_report = std::make_shared<std::function<void(bool)>>(std::move(report));
    QObject::connect(process, &QProcess::finished, process, [process, command, shared_report] {
        (*shared_report)(ended_well(*process, command));
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, shared_report](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart) return;
                         (*shared_report)(false);
                         process->deleteLater();
                     });
    process->start(command.program, command.arguments);
}

}  // namespace velmora
