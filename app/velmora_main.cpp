/*
 * Starts the window program; the optional folder step comes first because the working files are
 * prepared in whatever QDir::current() gives after it.
 */
#include "files/program_start.h"
#include "window/window_program.h"

#include <QDir>
#include <QStandardPaths>

#include <string_view>

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == velmora::documents_folder_argument)
        velmora::enter_velmora_folder_in(
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    velmora::prepare_working_files(QDir::current());
    return velmora::run_window_program(argc, argv);
}
