#include "app/eval_console.h"

#include <QStringList>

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
