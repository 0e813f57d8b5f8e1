#pragma once

#include "app/eval_console.h"

#include <QByteArrayView>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

// What the console of each platform does its own way (eval_console_posix.cpp,
// eval_console_windows.cpp), for eval_console.cpp.
namespace velmora::detail {

// A line taken part by part: kept while it holds at most `max_length` characters and one
// more (a CR before the line end), then only counted, so that it never holds more.
template <typename Text>
struct BoundedLine {
    long long max_length;
    Text text = {};
    long long characters = 0;  // UTF-16 code units of the whole line

    // Adds `part`, which makes `units` UTF-16 code units.
    void add(std::basic_string_view<typename Text::value_type> part, long long units) {
        characters += units;
        if (characters <= max_length + 1)
            text.append(part);
        else if (!text.empty())
            Text().swap(text);  // its memory given back at once
    }

    // After the line end: drops a CR ending the line and tells whether the line was kept.
    LineRead finish() {
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
            --characters;
        }
        return characters <= max_length ? LineRead::line : LineRead::too_long;
    }
};

// Writes `utf8` as wide characters when `stream` is a Windows console and tells whether it
// did; a pipe, a file or another system's terminal takes the bytes as they are.
bool write_console_text(std::FILE* stream, QByteArrayView utf8);

// Reads what standard input holds now, up to `size` bytes, waiting only when it holds
// nothing: 0 at its end, -1 on failure. Windows' C library keeps the text mode of a pipe or
// a file (CR LF read as LF, Ctrl+Z ending it), as for stdio.
long long read_standard_input(char* data, size_t size);

// A line typed at a Windows console; nullopt when standard input is not a console, and on
// other systems, whose terminals give bytes like a pipe. Ctrl+Z alone on a line ends the
// input, as for the C library.
std::optional<LineRead> read_console_line(std::string& line, long long max_length);

}  // namespace velmora::detail
