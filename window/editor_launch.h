#pragma once

#include <QString>

class QPushButton;

namespace velmora {

struct MainWindow;

// Opens a working file in the system's text editor and waits for the editor to exit. The
// window keeps drawing itself meanwhile, but takes no input and refuses to close. False
// when the editor could not be started.
bool open_in_editor(MainWindow& window, const QString& file_name);

// "Modifier les variables et fonctions": VARIABLES.TXT, written from a template when
// missing, opened in the editor; the pickers then show what it defines, unless its
// definitions no longer load. The window is not kept on top while the editor runs.
QPushButton* create_edit_button(MainWindow& window);

}  // namespace velmora
