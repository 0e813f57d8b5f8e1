#pragma once

namespace velmora {

// Qt's own texts (such as the formula box's context menu) in French whatever the system
// language, from Qt's translation qtbase_fr. False when it cannot be found; the window
// then still opens, those few texts in English. Needs the application object.
bool install_qt_french_texts();

// Starts the main window over the working files of the current directory and runs the
// event loop until the window is closed.
int run_window_program(int argc, char** argv);

}  // namespace velmora
