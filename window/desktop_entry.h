#pragma once

#include "window/desktop_launchers.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace velmora {

// The command the desktop entry `entry` (the bytes of a .desktop file) runs to open `file`:
// the program and arguments of its Exec key, the file in place of its %f, %F, %u or %U, or
// after them when it has none, and its other field codes dropped; in a terminal
// (x-terminal-emulator -e) when its Terminal key is true. Nothing for an entry without an
// Exec key in its [Desktop Entry] group.
//   Exec=mousepad %F                      -> mousepad FILE
//   Exec="/opt/my editor/ed" --new %U     -> "/opt/my editor/ed" --new FILE
std::optional<ProgramCommand> desktop_entry_command(const QByteArray& entry, const QString& file);

// The desktop's application for plain text (xdg-mime's default for text/plain), as its
// desktop entry opens `file`; nothing when there is none. The desktop itself types an empty
// file as inode/x-empty, for which it has no application: asked for the type of text, it
// opens an empty file as it opens one with text.
std::optional<ProgramCommand> plain_text_editor_command(const QString& file);

}  // namespace velmora
