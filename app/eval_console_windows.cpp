/*
 * Tells a console from a pipe or a file by whether GetConsoleMode accepts the handle, and moves
 * wide characters only for a console. For anything else both console functions decline and the
 * caller falls back on bytes, which read_standard_input supplies.
 */
#include "app/eval_console_platform.h"

#include <QString>

#include <io.h>
#include <windows.h>

#include <algorithm>
#include <climits>

namespace velmora::detail {

bool write_console_text(std::FILE* stream, QByteArrayView utf8) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) return false;
    // Bytes still in the stdio buffer must go out first: WriteConsoleW bypasses it and would
    // overtake them.
    std::fflush(stream);
    const std::wstring wide = QString::fromUtf8(utf8).toStdWString();
    DWORD written = 0;
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return true;
}

long long read_standard_input(char* data, size_t size) {
    return _read(0, data, static_cast<unsigned>(std::min<size_t>(size, INT_MAX)));
}

std::optional<LineRead> read_console_line(std::string& line, long long max_length) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (input == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &mode)) return std::nullopt;
    BoundedLine<std::wstring> wide{max_length};
    wchar_t unit = 0;
    DWORD count = 0;
    bool line_ended = false;
    while (ReadConsoleW(input, &unit, 1, &count, nullptr) && count == 1) {
        if (unit == L'\n') {
            line_ended = true;
            break;
        }
        wide.add(std::wstring_view(&unit, 1), 1);
    }
    const LineRead read = wide.finish();
    // finish has dropped the CR, so Ctrl+Z then Enter leaves just this character. An empty line
    // still counts as a line, unless the read stopped before its end.
    if (wide.text == L"\x1a" || (!line_ended && wide.characters == 0)) return LineRead::ended;
    line =
        read == LineRead::line ? QString::fromStdWString(wide.text).toStdString() : std::string();
    return read;
}

}  // namespace velmora::detail
