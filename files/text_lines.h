#pragma once

#include "engine/failure.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDir>
#include <QString>
#include <QStringView>

#include <optional>

namespace velmora {

// Largest working file read whole. A longer one is refused, so that no file can exhaust
// memory or make every evaluation slow: the definitions are read again whenever they
// change, and a file this size (some 100,000 short definitions) already takes about a
// second to resolve.
inline constexpr qint64 max_working_file_bytes = 2 * 1024 * 1024;

// The bytes of the working file `name` in `directory`, read afresh, or nullopt when there
// is no such file. Something other than a regular file (a directory, a pipe, a device), a
// link that leads nowhere (dangling, or in a loop), a file that cannot be opened and one
// longer than max_working_file_bytes are failures of `kind` naming the file. A pipe never
// holds up the reading. On Windows a file that another program is replacing is tried
// again for a moment.
Expected<std::optional<QByteArray>> read_working_file(const QDir& directory, const QString& name,
                                                      FailureKind kind);

struct DecodedText {
    QString text;  // invalid sequences replaced by U+FFFD
    bool valid;    // false when the bytes were not well-formed UTF-8
};

// UTF-8 bytes as text; a byte-order mark at the very start is skipped. Surrogate code
// points, overlong forms and a sequence cut at the end are invalid.
DecodedText decode_utf8(QByteArrayView bytes);

// Calls `visit` with each line of `text` in order, its line end cut off. Lines end at LF,
// CR LF or a lone CR; a break at the very end starts no further line, so an empty text has
// no lines. `Text` is QStringView or QByteArrayView (ASCII breaks never occur inside a
// UTF-8 sequence).
//   "a\r\nb\rc\n" -> "a", "b", "c";  "\n\n" -> "", "";  "12" -> "12"
template <typename Text, typename Visit>
void for_each_line(Text text, Visit&& visit) {
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (text[i] != u'\n' && text[i] != u'\r') continue;
        visit(text.sliced(start, i - start));
        if (text[i] == u'\r' && i + 1 < size && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < size) visit(text.sliced(start));
}

// How the program ends the lines it writes: CR LF on Windows, LF elsewhere.
QString platform_line_break();

// `text` with each of its line ends (LF, CR LF or a lone CR) written as platform_line_break().
QString with_platform_line_breaks(QStringView text);

}  // namespace velmora
