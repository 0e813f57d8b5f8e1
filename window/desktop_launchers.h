#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace velmora {

// A program to start, and how its end tells whether it did its work.
struct ProgramCommand {
    QString program;
    QStringList arguments;
    // True for a launcher that hands the file to the desktop and exits with a non-zero
    // status when nothing could open it (xdg-open, open); false for the editor itself,
    // whose status says nothing about the file.
    bool exit_status_tells_whether_opened = false;
};

// The two ways the window reaches other programs, given to it so that tests start neither.
struct DesktopLaunchers {
    // Starts the program directly (no command interpreter) and returns once it has exited,
    // the event loop still running meanwhile so that the windows keep drawing themselves.
    // False when the program could not be started, or said that it could not open the file.
    std::function<bool(const ProgramCommand& command)> run_and_wait;
    // Asks the default web browser to open an address and returns at once; `report` is told,
    // then or later, whether a browser could be asked. It is never called once the event
    // loop has ended.
    std::function<void(const QUrl& address, std::function<void(bool opened)> report)> open_url;
};

// QProcess waited for in a local event loop; the browser asked through the system's own
// call, or through xdg-open whose exit status is read when it ends.
DesktopLaunchers desktop_launchers();

// How the system's plain-text editor opens a file: "notepad FILE" on Windows, "open -W -t
// FILE" on macOS (waits for the editor), elsewhere the desktop's application for plain text
// as its desktop entry starts it (desktop_entry.h), or "xdg-open FILE" where there is none
// (either may return at once). An empty file opens as one with text does.
ProgramCommand editor_command(const QString& file_path);

// The program that asks the desktop's browser to open an address, where the system's own
// call would not tell whether a browser was found (xdg-open); nullopt where that call tells.
std::optional<ProgramCommand> browser_opener(const QUrl& address);

// Starts `command` without waiting for it; `report` is told false when it could not be
// started or when its exit status says it failed, true when it ended well.
void start_and_report(const ProgramCommand& command, std::function<void(bool opened)> report);

}  // namespace velmora
