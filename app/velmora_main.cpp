#include "window/window_program.h"

int main(int argc, char** argv) {
    return velmora::run_window_program(argc, argv);
}
