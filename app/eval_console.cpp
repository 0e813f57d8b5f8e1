#include "app/eval_console.h"

#include <QStringList>

#include <algorithm>
#include <climits>
#include <optional>
#include <string_view>

#ifdef Q_OS_WIN
#include <windows.h>  // first: shellapi.h needs it

#include <io.h>
#include <shellapi.h>
#else
#include <unistd.h>

#include <cerrno>
#endif

namespace velmora {
namespace {

// Writes `utf8` as wide characters when `stream` is a Windows console and tells whether it
// did; a pipe, a file or another system's terminal takes the bytes as they are.
bool write_console_text([[maybe_unused]] std::FILE* stream, [[maybe_unused]] QByteArrayView utf8) {
#ifdef Q_OS_WIN
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) return false;
    std::fflush(stream);
    const std::wstring wide = QString::fromUtf8(utf8).toStdWString();
    DWORD written = 0;
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return true;
#else
    return false;
#endif
}

// The arguments of Windows' wide command line, where no character is lost to the ANSI code
// page; empty elsewhere, where argv holds them whole.
QStringList wide_command_line() {
    QStringList texts;
#ifdef Q_OS_WIN
    int count = 0;
    if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i) texts.append(QString::fromWCharArray(wide[i]));
        LocalFree(wide);
    }
#endif
    return texts;
}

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

// The UTF-16 code units that the bytes of a UTF-8 line add: one for a character, two for
// one beyond U+FFFF, one for a stray continuation byte. A character may be cut between two
// calls.
struct Utf8Units {
    int awaited = 0;  // continuation bytes still awaited

    long long of(std::string_view bytes) {
        long long units = 0;
        for (const char c : bytes) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte >= 0x80 && byte < 0xC0 && awaited > 0) {
                --awaited;
                continue;
            }
            awaited = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
            units += byte >= 0xF0 ? 2 : 1;
        }
        return units;
    }
};

// Reads what standard input holds now, up to `size` bytes, waiting only when it holds
// nothing: 0 at its end, -1 on failure. Windows' C library keeps the text mode of a pipe or
// a file (CR LF read as LF, Ctrl+Z ending it), as for stdio.
long long read_standard_input(char* data, size_t size) {
#ifdef Q_OS_WIN
    return _read(0, data, static_cast<unsigned>(std::min<size_t>(size, INT_MAX)));
#else
    ssize_t got;
    do got = ::read(STDIN_FILENO, data, size);
    while (got < 0 && errno == EINTR);
    return got;
#endif
}

// Reads the next block of standard input into `input`; false at its end.
bool fill_block(StandardInput& input) {
    if (input.ended) return false;
    std::fflush(stdout);
    const long long got = read_standard_input(input.block.data(), input.block.size());
    input.next = 0;
    input.filled = got > 0 ? static_cast<size_t>(got) : 0;
    input.ended = got <= 0;
    return !input.ended;
}

// A line typed at a Windows console; nullopt when standard input is not a console, and on
// other systems, whose terminals give bytes like a pipe. Ctrl+Z alone on a line ends the
// input, as for the C library.
std::optional<LineRead> read_console_line([[maybe_unused]] std::string& line,
                                          [[maybe_unused]] long long max_length) {
#ifdef Q_OS_WIN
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
    if (wide.text == L"\x1a" || (!line_ended && wide.characters == 0)) return LineRead::ended;
    line =
        read == LineRead::line ? QString::fromStdWString(wide.text).toStdString() : std::string();
    return read;
#else
    return std::nullopt;
#endif
}

}  // namespace

void write_text(std::FILE* stream, QByteArrayView utf8) {
    if (!write_console_text(stream, utf8))
        std::fwrite(utf8.data(), 1, static_cast<size_t>(utf8.size()), stream);
}

LineRead read_line(StandardInput& input, std::string& line, long long max_length) {
    if (const std::optional<LineRead> read = read_console_line(line, max_length)) return *read;
    BoundedLine<std::string> bytes{max_length};
    Utf8Units units;
    bool taken = false;  // a byte of the line, or its end, was taken
    while (input.next < input.filled || fill_block(input)) {
        taken = true;
        const std::string_view rest(input.block.data() + input.next, input.filled - input.next);
        const size_t end = rest.find('\n');
        const std::string_view part = rest.substr(0, end);
        bytes.add(part, units.of(part));
        input.next += end == std::string_view::npos ? part.size() : part.size() + 1;
        if (end != std::string_view::npos) break;
    }
    if (!taken) return LineRead::ended;
    const LineRead read = bytes.finish();
    line = read == LineRead::line ? std::move(bytes.text) : std::string();
    return read;
}

QString argument_text(int argc, char** argv, int index) {
    static const QStringList arguments = [&] {
        QStringList texts = wide_command_line();
        if (texts.size() != argc) {
            texts.clear();
            for (int i = 0; i < argc; ++i) texts.append(QString::fromLocal8Bit(argv[i]));
        }
        return texts;
    }();
    return arguments.value(index);
}

}  // namespace velmora
