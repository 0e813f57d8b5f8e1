#include "engine/number_literal.h"

#include "engine/messages.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

namespace velmora {
namespace {

// Order of magnitude of a literal's first significant digit (0 for 1.5, -2 for 0.01), with
// the exponent saturated so that no literal makes it wrap. Used only to tell which way a
// literal fell out of the double range; read in one pass, since it may be a megabyte long.
std::int64_t decimal_magnitude(std::string_view literal) {
    constexpr std::int64_t saturation = std::int64_t{1} << 50;
    const auto digit_at = [&](std::size_t i) {
        return i < literal.size() && is_ascii_digit(static_cast<char32_t>(literal[i]));
    };
    std::size_t i = 0;
    std::int64_t integer_digits = 0;
    std::int64_t first_significant = -1;
    for (; digit_at(i); ++i) {
        if (first_significant < 0 && literal[i] != '0') first_significant = integer_digits;
        ++integer_digits;
    }
    std::int64_t magnitude = 0;
    if (first_significant >= 0) magnitude = integer_digits - first_significant - 1;
    if (i < literal.size() && literal[i] == '.') {
        ++i;
        if (first_significant < 0) {
            std::int64_t leading_zeros = 0;
            for (; i < literal.size() && literal[i] == '0'; ++i) ++leading_zeros;
            magnitude = -(leading_zeros + 1);
        }
        while (digit_at(i)) ++i;
    }
    if (i == literal.size()) return magnitude;
    std::size_t j = i + 1;  // after the "e" or "E"
    const bool negative = j < literal.size() && literal[j] == '-';
    if (j < literal.size() && (literal[j] == '-' || literal[j] == '+')) ++j;
    std::int64_t exponent = 0;
    for (; j < literal.size() && exponent < saturation; ++j)
        exponent = exponent * 10 + (literal[j] - '0');
    return magnitude + (negative ? -exponent : exponent);
}

}  // namespace

bool reads_as_number(QStringView text) {
    const LiteralKind kind = whole_text_literal(
        std::u16string_view(text.utf16(), static_cast<std::size_t>(text.size())));
    return kind == LiteralKind::whole || kind == LiteralKind::double_literal;
}

Expected<Number> read_whole_literal(std::string_view digits) {
    if (digits.empty()) return Number(mpz_class(0));
    // A literal of several digits starting with 0 is all zeros.
    if (digits.front() == '0') return Number(mpz_class(0));
    if (digits.size() > static_cast<std::size_t>(max_whole_digits))
        return fail(FailureKind::overflow, messages::whole_too_long(max_whole_digits));
    if (digits.size() <= 19) {
        std::uint64_t value = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), value);
        mpz_class whole;
        mpz_import(whole.get_mpz_t(), 1, 1, sizeof value, 0, 0, &value);
        return Number(std::move(whole));
    }
    const std::string text(digits);
    return Number(mpz_class(text, 10));
}

double read_double_literal(std::string_view literal) {
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(literal.data(), literal.data() + literal.size(), value);
    if (error == std::errc::result_out_of_range)
        return decimal_magnitude(literal) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return value;
}

}  // namespace velmora
