// Writes the program's own VARIABLES.TXT template into the folder named by its argument, so
// that the benchmark scripts time the definitions a user starts with, never a copy of them.
//   write_definitions_template FOLDER

#include "files/definitions_template.h"

#include <QDir>
#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: write_definitions_template FOLDER\n", stderr);
        return 2;
    }
    const velmora::Expected<void> written =
        velmora::write_definitions_template(QDir(QString::fromLocal8Bit(argv[1])));
    if (!written) {
        std::fprintf(stderr, "%s\n", written.error().message.toUtf8().constData());
        return 1;
    }
    return 0;
}
