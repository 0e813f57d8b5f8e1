/*
 * Treats a terminal as plain bytes, so only the read does real work.
 */
#include "app/eval_console_platform.h"

#include <unistd.h>

#include <cerrno>

namespace velmora::detail {

bool write_console_text(std::FILE*, QByteArrayView) {
    return false;
}

long long read_standard_input(char* data, size_t size) {
    ssize_t got;
    // A read interrupted by a signal before it got anything is tried again.
    do got = ::read(STDIN_FILENO, data, size);
    while (got < 0 && errno == EINTR);
    return got;
}

std::optional<LineRead> read_console_line(std::string&, long long) {
    return std::nullopt;
}

}  // namespace velmora::detail
