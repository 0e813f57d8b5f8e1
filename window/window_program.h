#pragma once

namespace velmora {

// Starts the main window over the working files of the current directory, with Qt's own
// texts in French, and runs the event loop until the window is closed.
int run_window_program(int argc, char** argv);

}  // namespace velmora
