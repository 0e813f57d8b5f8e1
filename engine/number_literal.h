#pragma once

#include "engine/characters.h"
#include "engine/number.h"

#include <QStringView>

#include <cstddef>
#include <string_view>

// The number literals of the formula language, and their values. A literal is ASCII digits
// with at most one "." among or after them (at least one digit in all), then optionally
// "e" or "E", an optional sign and digits; it carries no sign of its own. A literal with
// neither "." nor exponent is whole, any other a double.
//   whole: "12", "0", "00";  double: "1.5", ".5", "5.", "1e-05", "05e3"
namespace velmora {

enum class LiteralKind {
    none,  // no digit where the literal would start
    whole,
    double_literal,
    // Whole digits of which the first is 0 and some other is not ("05", "012"), which the
    // language refuses rather than reading them as octal or dropping the zero.
    whole_with_leading_zero,
};

// The literal read at `start`: its kind and the index after it. The literal is the longest
// that fits, so that an "e" not followed by exponent digits is left after it.
//   ("2*1.5e3+1", 2) -> double_literal, 7;  ("1e+x", 0) -> whole, 1;  (".x", 0) -> none
struct LiteralScan {
    LiteralKind kind = LiteralKind::none;
    std::size_t end = 0;
};

template <typename Char>
constexpr LiteralScan scan_number_literal(std::basic_string_view<Char> text, std::size_t start) {
    const auto digit_at = [&](std::size_t i) {
        return i < text.size() && is_ascii_digit(static_cast<char32_t>(text[i]));
    };
    const auto is_at = [&](std::size_t i, char c) {
        return i < text.size() && text[i] == static_cast<Char>(c);
    };
    std::size_t i = start;
    while (digit_at(i)) ++i;
    const std::size_t whole_end = i;
    bool is_double = false;
    if (is_at(i, '.')) {
        is_double = true;
        ++i;
        while (digit_at(i)) ++i;
    }
    if (i - start == (is_double ? 1 : 0)) return {LiteralKind::none, start};
    if (is_at(i, 'e') || is_at(i, 'E')) {
        std::size_t digits = i + 1;
        if (is_at(digits, '+') || is_at(digits, '-')) ++digits;
        if (digit_at(digits)) {
            is_double = true;
            for (i = digits; digit_at(i);) ++i;
        }
    }
    if (is_double) return {LiteralKind::double_literal, i};
    // Several digits may start with 0 only when they are all 0.
    if (whole_end - start > 1 && text[start] == static_cast<Char>('0')) {
        for (std::size_t k = start; k < whole_end; ++k)
            if (text[k] != static_cast<Char>('0')) return {LiteralKind::whole_with_leading_zero, i};
    }
    return {LiteralKind::whole, i};
}

// The scan of a whole text as one literal after an optional "-": the literal's kind when it
// takes the rest of the text, none otherwise.
//   "-0.5" -> double_literal;  "05" -> whole_with_leading_zero;  "1.5.2", "inf", "" -> none
template <typename Char>
constexpr LiteralKind whole_text_literal(std::basic_string_view<Char> text) {
    const std::size_t start = !text.empty() && text.front() == static_cast<Char>('-') ? 1 : 0;
    const LiteralScan scan = scan_number_literal(text, start);
    return scan.end == text.size() ? scan.kind : LiteralKind::none;
}

// Whether the text is one well-formed literal, optionally after a "-": a value the
// evaluator reads as it stands.
//   "120.0", "19", "-0.5", "1e-05", "05.5" -> true;  "05", "1.5.2", "inf", "nan", "2+3" -> false
bool reads_as_number(QStringView text);

// The value of whole literal digits; overflow failure past max_whole_digits.  "00" -> 0
Expected<Number> read_whole_literal(std::string_view digits);

// The double nearest to a double literal, ties to even. Past the double range it is the
// infinity when its magnitude is large and 0.0 when it is small.
//   "1e400" -> inf;  "1e-400" -> 0.0;  "0.1" -> 0.1
double read_double_literal(std::string_view literal);

}  // namespace velmora
