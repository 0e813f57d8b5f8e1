#include "window/window_program.h"

#include <QApplication>

namespace velmora {

int run_window_program(int argc, char** argv) {
    QApplication application(argc, argv);
    return 0;
}

}  // namespace velmora
