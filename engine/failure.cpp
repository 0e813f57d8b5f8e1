/*
 * Turns a failure kind into a string literal spelled like its enumerator, which the caller may
 * keep but must not free.
 */
#include "engine/failure.h"

namespace velmora {

const char* failure_kind_name(FailureKind kind) {
    // There is no default case, so compilers that warn about unhandled enumerators can flag a kind
    // added without a name.
    switch (kind) {
        case FailureKind::syntax:
            return "syntax";
        case FailureKind::unknown_name:
            return "unknown_name";
        case FailureKind::division_by_zero:
            return "division_by_zero";
        case FailureKind::domain:
            return "domain";
        case FailureKind::overflow:
            return "overflow";
        case FailureKind::argument_count:
            return "argument_count";
        case FailureKind::recursion:
            return "recursion";
        case FailureKind::definitions:
            return "definitions";
        case FailureKind::log:
            return "log";
        case FailureKind::memory:
            return "memory";
        case FailureKind::function:
            return "function";
        case FailureKind::brackets:
            return "brackets";
        case FailureKind::percent:
            return "percent";
        case FailureKind::empty:
            return "empty";
    }
    // Reached only by a value outside the enumerators, such as a cast integer, which then reads as
    // a syntax failure.
    return "syntax";
}

}  // namespace velmora
