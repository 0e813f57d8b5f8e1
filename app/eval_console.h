#pragma once

#include "engine/budget.h"

#include <QByteArrayView>
#include <QString>

#include <cstdio>
#include <string>
#include <vector>

namespace velmora {

// Writes the UTF-8 text `utf8` to `stream`: as it is to a pipe or a file, and on a Windows
// console as wide characters, so that accents show whatever the console's code page.
void write_text(std::FILE* stream, QByteArrayView utf8);

// The longest --json request line read, in characters: the longest formula and room for
// the rest of a request (its names, flags and blanks). A formula written with many escapes
// may make a request longer still.
inline constexpr long long max_json_request_length = max_formula_length + 1024;

// What reading a line of standard input gave.
enum class LineRead {
    line,      // the line, without its line end
    too_long,  // a line longer than the bound, read to its end but not kept
    ended,     // the end of the input, no line
};

// Standard input, read a block at a time; lines are cut from the block in hand.
struct StandardInput {
    std::vector<char> block = std::vector<char>(64 * 1024);
    size_t next = 0;    // the first byte not yet taken
    size_t filled = 0;  // the bytes the block holds
    bool ended = false;
};

// Reads the next line of standard input into `line` as UTF-8. A line of more than
// `max_length` characters (UTF-16 code units, as it becomes text) is read to its end
// without being kept, so that no line can exhaust memory: `line` is then empty. A pipe or
// a file is read as UTF-8 as it is; a Windows console is read as wide characters, so that
// accents typed there arrive whatever the console's code page. Standard output is flushed
// before the program waits for more input, so that a program taking turns with this one
// has every answer to its requests.
LineRead read_line(StandardInput& input, std::string& line, long long max_length);

// The command-line argument `index` as text, from the program's QCoreApplication. On
// Windows Qt reads it from the wide command line, so a character outside the ANSI code page
// survives.
QString argument_text(int index);

}  // namespace velmora
