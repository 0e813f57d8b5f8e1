#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace velmora {

// The two ways the window reaches other programs, given to it so that tests start neither.
struct DesktopLaunchers {
    // Starts `program` directly (no command interpreter) and returns once it has exited,
    // the event loop still running meanwhile so that the windows keep drawing themselves.
    // False when the program could not be started.
    std::function<bool(const QString& program, const QStringList& arguments)> run_and_wait;
    // Opens an address in the default web browser. False when no browser could be asked.
    std::function<bool(const QUrl& address)> open_url;
};

// QProcess waited for in a local event loop, and QDesktopServices::openUrl.
DesktopLaunchers desktop_launchers();

struct EditorCommand {
    QString program;
    QStringList arguments;
};

// How the system's plain-text editor opens a file: "notepad FILE" on Windows, "open -W -t
// FILE" on macOS (waits for the editor), "xdg-open FILE" elsewhere (may return at once).
EditorCommand editor_command(const QString& file_path);

}  // namespace velmora
