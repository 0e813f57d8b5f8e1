#include "engine/number_text.h"

#include "engine/messages.h"
#include "engine/number_literal.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace velmora {
namespace {

// Room for any double in fixed notation with two decimals: 309 integer digits at most,
// a sign, a point and two decimals.
constexpr std::size_t fixed_buffer_size = 400;

QString ascii_text(std::string_view ascii) {
    return QString::fromLatin1(ascii.data(), static_cast<qsizetype>(ascii.size()));
}

QString non_finite_text(double value) {
    if (std::isnan(value)) return QStringLiteral("nan");
    return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
}

// The parts of a shortest round-trip scientific text "-d.ddde+XX".
struct ShortestDigits {
    bool negative = false;
    std::string digits;  // d1 d2 ... dn, no point
    int exponent = 0;    // E, so that the value is d1.d2...dn x 10^E
};

ShortestDigits shortest_digits(double value, std::string_view scientific) {
    ShortestDigits parts;
    parts.negative = std::signbit(value);
    std::size_t i = parts.negative ? 1 : 0;
    for (; i < scientific.size() && scientific[i] != 'e'; ++i)
        if (scientific[i] != '.') parts.digits.push_back(scientific[i]);
    // to_chars writes the exponent as "e", a sign and at least two digits.
    std::string_view exponent_text = scientific.substr(i + 1);
    if (!exponent_text.empty() && exponent_text.front() == '+') exponent_text.remove_prefix(1);
    std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(),
                    parts.exponent);
    return parts;
}

// Fixed notation with at least one digit on each side of the point, for -4 <= E < 16.
std::string fixed_from_digits(const ShortestDigits& parts) {
    std::string text = parts.negative ? "-" : "";
    const std::string& d = parts.digits;
    if (parts.exponent < 0) {
        text += "0.";
        text.append(static_cast<std::size_t>(-parts.exponent - 1), '0');
        text += d;
        return text;
    }
    const auto integer_digits = static_cast<std::size_t>(parts.exponent) + 1;
    if (d.size() <= integer_digits) {
        text += d;
        text.append(integer_digits - d.size(), '0');
        text += ".0";
    } else {
        text.append(d, 0, integer_digits);
        text += '.';
        text.append(d, integer_digits);
    }
    return text;
}

// Whether the text has the form read_double accepts: a literal of any kind after an
// optional "-", or inf, -inf, nan.
bool is_number_text(std::string_view text) {
    if (text == "inf" || text == "-inf" || text == "nan") return true;
    return whole_text_literal(text) != LiteralKind::none;
}

}  // namespace

QString canonical_double_text(double value) {
    if (!std::isfinite(value)) return non_finite_text(value);
    std::array<char, 64> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                       std::chars_format::scientific);
    const std::string_view scientific(buffer.data(), written.ptr);
    const ShortestDigits parts = shortest_digits(value, scientific);
    // to_chars already writes the scientific form with a two-digit exponent at least.
    if (parts.exponent < -4 || parts.exponent >= 16) return ascii_text(scientific);
    return ascii_text(fixed_from_digits(parts));
}

Expected<QString> canonical_text(const Number& number) {
    if (!number.is_whole()) return canonical_double_text(number.dbl());
    const mpz_class& whole = number.whole();
    // sizeinbase may exceed the true count by one; the string settles it.
    const std::size_t estimate = mpz_sizeinbase(whole.get_mpz_t(), 10);
    if (estimate > static_cast<std::size_t>(max_whole_digits) + 1)
        return fail(FailureKind::overflow, messages::whole_too_long(max_whole_digits));
    std::string digits = whole.get_str(10);
    const std::size_t digit_count = digits.size() - (sgn(whole) < 0 ? 1 : 0);
    if (digit_count > static_cast<std::size_t>(max_whole_digits))
        return fail(FailureKind::overflow, messages::whole_too_long(max_whole_digits));
    return ascii_text(digits);
}

// Any text outside the accepted form (blanks, commas, a "+" sign, other characters) reads
// as NaN: callers only hand back texts this file produced.
double read_double(QStringView text) {
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) return std::numeric_limits<double>::quiet_NaN();
        ascii.push_back(static_cast<char>(c.unicode()));
    }
    if (!is_number_text(ascii)) return std::numeric_limits<double>::quiet_NaN();
    if (ascii == "nan") return std::numeric_limits<double>::quiet_NaN();

    const bool negative = ascii.front() == '-';
    const double magnitude = read_double_literal(std::string_view(ascii).substr(negative ? 1 : 0));
    return negative ? -magnitude : magnitude;
}

Expected<QString> two_decimal_text(const Number& number) {
    const Expected<double> value = to_double(number);
    if (!value) return std::unexpected(value.error());
    if (!std::isfinite(*value)) return non_finite_text(*value);
    std::array<char, fixed_buffer_size> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), *value,
                                       std::chars_format::fixed, 2);
    return ascii_text(std::string_view(buffer.data(), written.ptr));
}

QString grouped_text(double value) {
    const QString text = canonical_double_text(value);
    if (!std::isfinite(value) || text.contains(u'e')) return text;
    const qsizetype sign_length = text.startsWith(u'-') ? 1 : 0;
    const qsizetype point = text.indexOf(u'.');
    const qsizetype integer_length = point - sign_length;
    QString grouped = text.left(sign_length);
    grouped.reserve(text.size() + integer_length / 3);
    for (qsizetype i = 0; i < integer_length; ++i) {
        if (i > 0 && (integer_length - i) % 3 == 0) grouped.append(u' ');
        grouped.append(text[sign_length + i]);
    }
    grouped.append(QStringView(text).mid(point));
    return grouped;
}

}  // namespace velmora
