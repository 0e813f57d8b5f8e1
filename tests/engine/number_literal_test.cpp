/*
 * Checks the scan that finds a number literal in a text and the readers that turn literals into
 * values. The table tests run scan_number_literal, reads_as_number, read_double_literal and
 * read_whole_literal over rows of input and expected result, with SCOPED_TRACE naming the failing
 * row. The scan gives a kind and an end position, while the readers give a double or an
 * Expected<Number>, which can fail.
 */
#include "engine/number_literal.h"
#include "tests/shown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace velmora {
namespace {

using namespace Qt::StringLiterals;

constexpr double inf = std::numeric_limits<double>::infinity();

// The scan of an ASCII text at `start`, the same whatever the width of its characters.
LiteralScan scan_in_every_width(const std::string& ascii, std::size_t start) {
    // The narrow scan is the reference that the two wider ones must match. Copying char by char
    // into wider units is right for ASCII text, where one byte is one character. The checks are
    // EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
    const LiteralScan narrow = scan_number_literal(std::string_view(ascii), start);
    const std::u16string utf16(ascii.begin(), ascii.end());
    const std::u32string utf32(ascii.begin(), ascii.end());
    const LiteralScan wide = scan_number_literal(std::u16string_view(utf16), start);
    const LiteralScan code_points = scan_number_literal(std::u32string_view(utf32), start);
    EXPECT_TRUE(wide.kind == narrow.kind && wide.end == narrow.end);
    EXPECT_TRUE(code_points.kind == narrow.kind && code_points.end == narrow.end);
    return narrow;
}

TEST(NumberLiterals, LongestLiteralAtAPlace) {
    using enum LiteralKind;
    // `end` is an index into the whole text and not a length: in "2*1.5e3+1" the scan starts at 2
    // and ends at 7. An exponent without digits is left out, so "1e+" is the whole number 1 ending
    // at 1. A leading zero gives a kind of its own for "05" but not for "000" or "05.5".
    const struct {
        const char* text;
        std::size_t start;
        LiteralKind kind;
        std::size_t end;
    } rows[] = {
        {"12", 0, whole, 2},
        {"0", 0, whole, 1},
        {"000", 0, whole, 3},
        {"05", 0, whole_with_leading_zero, 2},
        {"0120+1", 0, whole_with_leading_zero, 4},
        {"1.5", 0, double_literal, 3},
        {".5", 0, double_literal, 2},
        {"5.", 0, double_literal, 2},
        {"05.5", 0, double_literal, 4},
        {"05e3", 0, double_literal, 4},
        {"1e-05", 0, double_literal, 5},
        {"1E+5*2", 0, double_literal, 4},
        {"1e", 0, whole, 1},
        {"1e+", 0, whole, 1},
        {"1ex", 0, whole, 1},
        {"1.5.2", 0, double_literal, 3},
        {"1.5e3.2", 0, double_literal, 5},
        {"2*1.5e3+1", 2, double_literal, 7},
        {".", 0, none, 0},
        {".e5", 0, none, 0},
        {"x1", 0, none, 0},
        {"-1", 0, none, 0},
        {"", 0, none, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const LiteralScan scan = scan_in_every_width(row.text, row.start);
        EXPECT_EQ(scan.kind, row.kind);
        EXPECT_EQ(scan.end, row.end);
    }
}

TEST(NumberLiterals, WhatReadsAsANumberAsItStands) {
    // One leading minus is accepted, a plus or a second minus is not. "05" is refused although
    // "05.5" and "00" pass, and the Arabic-Indic digit U+0663 does not count as a digit.
    const struct {
        QString text;
        bool number;
    } rows[] = {
        {u"120.0"_s, true}, {u"19"_s, true},      {u"-0.5"_s, true},   {u"1e-05"_s, true},
        {u"05.5"_s, true},  {u"00"_s, true},      {u"-.5"_s, true},    {u"5."_s, true},
        {u"05"_s, false},   {u"-05"_s, false},    {u"1.5.2"_s, false}, {u"inf"_s, false},
        {u"nan"_s, false},  {u"2+3"_s, false},    {u"-"_s, false},     {u""_s, false},
        {u"--1"_s, false},  {u"+1"_s, false},     {u" 1"_s, false},    {u"1e"_s, false},
        {u"12,5"_s, false}, {u"\u0663"_s, false}, {u"1e+5"_s, true},   {u"RM1"_s, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(test_support::shown(row.text));
        EXPECT_EQ(reads_as_number(row.text), row.number);
    }
}

// Out of the double range a literal is infinite when its first significant digit stands
// far left of the point and zero when it stands far right, however the literal is spelt.
TEST(NumberLiterals, DoublesPastTheRangeFallTheWayOfTheirMagnitude) {
    // Enough zeros to push a digit past either end of the double range. Put before "1.5e308" they
    // change nothing, so the magnitude must come from the first significant digit and not from the
    // length of the literal.
    const std::string four_hundred_zeros(400, '0');
    const struct {
        std::string literal;
        double value;
    } rows[] = {
        {"1e400", inf},
        {"1e-400", 0.0},
        {"1" + four_hundred_zeros + ".", inf},
        {"0." + four_hundred_zeros + "1", 0.0},
        {four_hundred_zeros + "1.5e308", 1.5e308},
        {"0.0001e313", inf},
        {"1000e-330", 0.0},
        {"1e99999999999999999999999", inf},
        {"0.1e-99999999999999999999999", 0.0},
        {"5e-324", std::numeric_limits<double>::denorm_min()},
        {"0.1", 0.1},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.literal.substr(0, 40));
        const double value = read_double_literal(row.literal);
        EXPECT_EQ(value, row.value);
        // 0.0 and -0.0 compare equal, so the check above would let a negative zero through.
        EXPECT_FALSE(std::signbit(value));
    }
}

// 18446744073709551615 is 2^64 - 1, the largest unsigned 64-bit value; the 30-digit row no longer
// fits in 64 bits, so its digits must survive beyond machine integers.
TEST(NumberLiterals, WholeLiteralsUpToTheDigitBound) {
    const struct {
        std::string digits;
        const char* value;
    } rows[] = {
        {"0", "0"},
        {"000", "0"},
        {"18446744073709551615", "18446744073709551615"},
        {"9999999999999999999", "9999999999999999999"},
        {"123456789012345678901234567890", "123456789012345678901234567890"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.digits);
        const Expected<Number> value = read_whole_literal(row.digits);
        ASSERT_TRUE(value.has_value());
        ASSERT_TRUE(value->is_whole());
        EXPECT_EQ(value->whole().get_str(), row.value);
    }
    // The bound itself is accepted and one digit more is refused.
    EXPECT_TRUE(read_whole_literal(std::string(max_whole_digits, '9')).has_value());
    const Expected<Number> too_long = read_whole_literal(std::string(max_whole_digits + 1, '9'));
    ASSERT_FALSE(too_long.has_value());
    EXPECT_EQ(too_long.error().kind, FailureKind::overflow);
    EXPECT_EQ(too_long.error().message,
              u"dépassement de capacité : nombre entier de plus de 100000 chiffres"_s);
}

}  // namespace
}  // namespace velmora
