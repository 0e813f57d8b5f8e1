#pragma once

namespace velmora {

// Starts the main window in the current directory and runs the event loop.
int run_window_program(int argc, char** argv);

}  // namespace velmora
