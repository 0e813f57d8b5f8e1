#pragma once

#include <QByteArray>

// What a test expects where Windows and the other systems differ: the program writes CR LF
// line ends and the ANSI code page on Windows, LF and UTF-8 elsewhere.
template <typename Value>
Value on_this_platform(Value on_windows, Value elsewhere) {
#ifdef Q_OS_WIN
    (void)elsewhere;
    return on_windows;
#else
    (void)on_windows;
    return elsewhere;
#endif
}

// `text` with each LF as the program ends the lines it writes.
inline QByteArray as_written(QByteArray text) {
    return text.replace('\n', on_this_platform<QByteArray>("\r\n", "\n"));
}
