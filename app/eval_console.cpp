#include "app/eval_console.h"

#include "app/eval_console_platform.h"

#include <QCoreApplication>
#include <QStringList>

#include <string_view>

namespace velmora {
namespace {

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

// Reads the next block of standard input into `input`; false at its end.
bool fill_block(StandardInput& input) {
    if (input.ended) return false;
    std::fflush(stdout);
    const long long got = detail::read_standard_input(input.block.data(), input.block.size());
    input.next = 0;
    input.filled = got > 0 ? static_cast<size_t>(got) : 0;
    input.ended = got <= 0;
    return !input.ended;
}

}  // namespace

void write_text(std::FILE* stream, QByteArrayView utf8) {
    if (!detail::write_console_text(stream, utf8))
        std::fwrite(utf8.data(), 1, static_cast<size_t>(utf8.size()), stream);
}

LineRead read_line(StandardInput& input, std::string& line, long long max_length) {
    if (const std::optional<LineRead> read = detail::read_console_line(line, max_length))
        return *read;
    detail::BoundedLine<std::string> bytes{max_length};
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

QString argument_text(int index) {
    static const QStringList arguments = QCoreApplication::arguments();
    return arguments.value(index);
}

}  // namespace velmora
