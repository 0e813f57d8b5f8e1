#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace velmora {

// The two ways the window reaches other programs, given to it so that tests start neither.
struct DesktopLaunchers {
    // Starts `program` directly (no command interpreter) and returns once it has exited.
    std::function<void(const QString& program, const QStringList& arguments)> run_and_wait;
    // Opens an address in the default web browser.
    std::function<void(const QUrl& address)> open_url;
};

// QProcess::execute and QDesktopServices::openUrl.
DesktopLaunchers desktop_launchers();

struct EditorCommand {
    QString program;
    QStringList arguments;
};

// How the system's plain-text editor opens a file: "notepad FILE" on Windows, "open -W -t
// FILE" on macOS (waits for the editor), "xdg-open FILE" elsewhere (may return at once).
EditorCommand editor_command(const QString& file_path);

}  // namespace velmora
