#pragma once

#include <QString>

#include <expected>

namespace velmora {

// What went wrong, as the innermost layer saw it. Layers that add context prefix the
// message (see frame_failure) but keep the kind, so callers can still tell a division by
// zero apart or report the innermost kind.
enum class FailureKind {
    syntax,
    unknown_name,
    division_by_zero,
    domain,
    overflow,
    argument_count,
    recursion,
    definitions,
    log,
    memory,
    function,
    brackets,
    percent,
    empty,
};

struct Failure {
    FailureKind kind;
    QString message;  // French, shown to the user behind the pipeline's frame
};

template <typename T>
using Expected = std::expected<T, Failure>;

inline std::unexpected<Failure> fail(FailureKind kind, QString message) {
    return std::unexpected(Failure{kind, std::move(message)});
}

// "prefix" + message, same kind: how variables and functions add their context.
inline Failure frame_failure(const QString& prefix, Failure inner) {
    inner.message.prepend(prefix);
    return inner;
}

// The kind's name as velmora-eval reports it ("division_by_zero", ...).
const char* failure_kind_name(FailureKind kind);

}  // namespace velmora
