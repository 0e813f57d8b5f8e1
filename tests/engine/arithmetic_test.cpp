/*
 * Checks the exact step from GMP whole numbers to doubles at the points where rounding changes
 * direction: ties, the largest double, the subnormal range and the sign of zero. Results and
 * failures are both turned into text by describe, so a row holds one expected string whichever way
 * it ends. A last test checks the limit on decimal digits close to its edge.
 */
#include "engine/arithmetic.h"
#include "engine/number.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

using velmora::divide_whole_numbers;
using velmora::FailureKind;
using velmora::whole_to_double;

namespace {

mpz_class power_of_two(unsigned long exponent) {
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), 2, exponent);
    return p;
}

mpz_class power_of_ten(unsigned long exponent) {
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), 10, exponent);
    return p;
}

// The first magnitude that rounds beyond the largest double.
const mpz_class first_unconvertible = power_of_two(1024) - power_of_two(970);

// Exact hexadecimal text of a double, sign of zero included, or the failure kind.
std::string describe(const velmora::Expected<double>& result) {
    // Hexadecimal text is used because comparing the doubles directly would take 0.0 and -0.0 as
    // equal.
    if (!result) return std::string("failure ") + velmora::failure_kind_name(result.error().kind);
    char buffer[64];
    // to_chars writes no terminating zero, so the string is built from the end pointer it returns.
    auto end = std::to_chars(buffer, buffer + sizeof buffer, *result, std::chars_format::hex).ptr;
    return std::string(buffer, end);
}

std::string describe(double d) {
    return describe(velmora::Expected<double>(d));
}

TEST(WholeToDouble, RoundsToNearestAndRefusesPastTheLargestDouble) {
    // 2^53 + 1 lies midway between 2^53 and 2^53 + 2, and the tie goes down to the even one; 2^53
    // + 3 goes up to 2^53 + 4. The boundary is the midpoint between DBL_MAX, which is 2^1024 -
    // 2^971, and 2^1024. Its tie would go up, so it already overflows, while one less still gives
    // DBL_MAX.
    const struct {
        const char* label;
        mpz_class whole;
        std::string expected;
    } rows[] = {
        {"zero", 0, describe(0.0)},
        {"2^53 + 1 ties to even", power_of_two(53) + 1, describe(9007199254740992.0)},
        {"2^53 + 3 ties to even", power_of_two(53) + 3, describe(9007199254740996.0)},
        {"2^54 + 3 rounds up", power_of_two(54) + 3, describe(18014398509481988.0)},
        {"10^22 exactly", power_of_ten(22), describe(1e22)},
        {"10^23 to nearest", power_of_ten(23), describe(1e23)},
        {"just below the boundary", first_unconvertible - 1, describe(DBL_MAX)},
        {"negative, just below", -(first_unconvertible - 1), describe(-DBL_MAX)},
        {"boundary", first_unconvertible, "failure overflow"},
        {"negative boundary", -first_unconvertible, "failure overflow"},
        {"10^400", power_of_ten(400), "failure overflow"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(describe(whole_to_double(row.whole)), row.expected);
        // The same value wrapped in a Number must convert identically.
        EXPECT_EQ(describe(velmora::to_double(velmora::Number(row.whole))), row.expected);
    }
}

TEST(DivideWholeNumbers, RoundsTheExactQuotientOnce) {
    // Operands such as 10^400 fit no double, so converting them before dividing would fail where
    // the quotient is a plain 10. The unit at the bottom is 2^-1074: 3/2^1075 is one and a half
    // units and ties up to two, and 5/(3*2^1074) is 1.67 units and also becomes two.
    const struct {
        const char* label;
        mpz_class a;
        mpz_class b;
        std::string expected;
    } rows[] = {
        {"one third", 1, 3, describe(1.0 / 3.0)},
        {"negative divisor", 10, -4, describe(-2.5)},
        {"zero over negative", 0, -5, describe(-0.0)},
        {"large exact", power_of_ten(400), power_of_ten(399), describe(10.0)},
        {"smallest subnormal", 1, power_of_two(1074), describe(0x1p-1074)},
        {"half the smallest ties to zero", 1, power_of_two(1075), describe(0.0)},
        {"one and a half ties to even", 3, power_of_two(1075), describe(0x1p-1073)},
        // 2^-1075 + 2^-1134: a 53-bit rounding first would land on the tie and go to zero.
        {"no double rounding", power_of_two(59) + 1, power_of_two(1134), describe(0x1p-1074)},
        {"subnormal", 5, power_of_two(1074) * 3, describe(0x0.0000000000002p-1022)},
        {"underflow to zero", 1, power_of_ten(400), describe(0.0)},
        {"underflow to negative zero", -1, power_of_ten(400), describe(-0.0)},
        {"just below the boundary", first_unconvertible * 2 - 1, 2, describe(DBL_MAX)},
        {"negative, just below", first_unconvertible - 1, -1, describe(-DBL_MAX)},
        {"boundary", first_unconvertible, 1, "failure overflow"},
        {"far past the boundary", power_of_ten(400), 1, "failure overflow"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(describe(divide_whole_numbers(row.a, row.b)), row.expected);
    }
}

TEST(FitsWholeDigits, BoundsTheDecimalLength) {
    // The limit itself is the smallest number with one digit too many.
    const mpz_class limit = power_of_ten(velmora::max_whole_digits);
    // The limit has 332193 bits, and so do the two rows that differ from it by 2^332189. One fits
    // and the other does not, so the bit length alone cannot decide. The minus sign is not counted
    // as a digit.
    const struct {
        const char* label;
        mpz_class whole;
        bool fits;
    } rows[] = {
        {"zero", 0, true},
        {"largest", limit - 1, true},
        {"most negative", 1 - limit, true},
        {"same bit length, below", limit - power_of_two(332189), true},
        {"first too long", limit, false},
        {"negative, too long", -limit, false},
        {"same bit length, above", limit + power_of_two(332189), false},
        {"much longer", limit * limit, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(velmora::fits_whole_digits(row.whole), row.fits);
    }
}

}  // namespace
