#include "files/program_start.h"
#include "window/window_program.h"

#include <QDir>

int main(int argc, char** argv) {
    velmora::prepare_working_files(QDir::current());
    return velmora::run_window_program(argc, argv);
}
