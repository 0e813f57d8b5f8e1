#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstdio>
#include <string>

namespace velmora {

// Writes the UTF-8 text `utf8` to `stream`: as it is to a pipe or a file, and on a Windows
// console as wide characters, so that accents show whatever the console's code page.
void write_text(std::FILE* stream, QByteArrayView utf8);

// Reads the next line of standard input into `line` as UTF-8, without its line end; false at
// the end of the input. A pipe or a file is read as UTF-8 as it is; a Windows console is read
// as wide characters, so that accents typed there arrive whatever the console's code page.
bool read_line(std::string& line);

// The command-line argument `index` as text. On Windows it is read from the wide command
// line, so a character outside the ANSI code page survives.
QString argument_text(int argc, char** argv, int index);

}  // namespace velmora
