#include "app/eval_console.h"

#include <QStringList>

#include <iostream>
#include <optional>

#ifdef Q_OS_WIN
#include <windows.h>  // first: shellapi.h needs it

#include <io.h>
#include <shellapi.h>
#endif

namespace velmora {

void write_text(std::FILE* stream, QByteArrayView utf8) {
#ifdef Q_OS_WIN
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        std::fflush(stream);
        const std::wstring wide = QString::fromUtf8(utf8).toStdWString();
        DWORD written = 0;
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
#endif
    std::fwrite(utf8.data(), 1, static_cast<size_t>(utf8.size()), stream);
}

namespace {

#ifdef Q_OS_WIN
// A line typed at a Windows console; nullopt when standard input is not a console. Ctrl+Z
// alone on a line ends the input, as for the C library.
std::optional<bool> read_console_line(std::string& line) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (input == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &mode)) return std::nullopt;
    std::wstring wide;
    wchar_t unit = 0;
    DWORD count = 0;
    bool line_ended = false;
    while (ReadConsoleW(input, &unit, 1, &count, nullptr) && count == 1) {
        if (unit == L'\n') {
            line_ended = true;
            break;
        }
        wide.push_back(unit);
    }
    if (wide.ends_with(L'\r')) wide.pop_back();
    if (wide == L"\x1a" || (!line_ended && wide.empty())) return false;
    line = QString::fromStdWString(wide).toStdString();
    return true;
}
#else
std::optional<bool> read_console_line(std::string&) {
    return std::nullopt;
}
#endif

}  // namespace

bool read_line(std::string& line) {
    if (const std::optional<bool> read = read_console_line(line)) return *read;
    if (!std::getline(std::cin, line)) return false;
    if (line.ends_with('\r')) line.pop_back();
    return true;
}

QString argument_text(int argc, char** argv, int index) {
    static const QStringList arguments = [&] {
        QStringList texts;
#ifdef Q_OS_WIN
        int count = 0;
        if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
            if (count == argc)
                for (int i = 0; i < count; ++i) texts.append(QString::fromWCharArray(wide[i]));
            LocalFree(wide);
        }
#endif
        if (texts.size() != argc)
            for (int i = 0; i < argc; ++i) texts.append(QString::fromLocal8Bit(argv[i]));
        return texts;
    }();
    return arguments.value(index);
}

}  // namespace velmora
