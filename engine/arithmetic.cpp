/*
 * Computes the arithmetic operators on Number, which holds either a whole number of arbitrary
 * precision or a double. Two whole operands are computed exactly with GMP, and results that could
 * grow past max_whole_digits are refused. Other pairs are converted to doubles first, as are whole
 * powers with a negative exponent. Failures travel back as the error of an Expected, so each step
 * checks the one before it.
 */
#include "engine/arithmetic.h"

#include "engine/messages.h"

#include <cmath>
#include <limits>
#include <utility>

namespace velmora {
namespace {

// Either two converted operands, or the result of floor_divide_doubles: quotient in a, remainder
// in b.
struct DoublePair {
    double a;
    double b;
};

// The sign is ignored, and zero counts as one bit.
long bit_length(const mpz_class& z) {
    return static_cast<long>(mpz_sizeinbase(z.get_mpz_t(), 2));
}

// to_double, without the rounding machinery for the whole numbers a double holds exactly.
Expected<double> as_double(const Number& n) {
    if (!n.is_whole()) return n.dbl();
    // get_d truncates instead of rounding, which loses nothing up to 2**53. From 2**53 + 1 on,
    // whole_to_double takes over and may fail.
    if (mpz_cmpabs_d(n.whole().get_mpz_t(), 0x1p53) <= 0) return n.whole().get_d();
    return whole_to_double(n.whole());
}

// Left operand converted before the right one, so the first overflow is the left one's.
Expected<DoublePair> to_doubles(const Number& a, const Number& b) {
    auto x = as_double(a);
    if (!x) return std::unexpected(x.error());
    auto y = as_double(b);
    if (!y) return std::unexpected(y.error());
    return DoublePair{*x, *y};
}

std::unexpected<Failure> whole_too_long() {
    return fail(FailureKind::overflow, messages::whole_too_long(max_whole_digits));
}

// Measures a result already computed in full, so multiply and power_of_wholes first refuse on an
// estimate what would be far too large to compute.
Expected<Number> checked_whole(mpz_class&& whole) {
    if (!fits_whole_digits(whole)) return whole_too_long();
    return Number(std::move(whole));
}

// 10**max_whole_digits, the first whole number that is too long.
const mpz_class& first_too_long() {
    static const mpz_class limit = [] {
        mpz_class power;
        mpz_ui_pow_ui(power.get_mpz_t(), 10, max_whole_digits);
        return power;
    }();
    return limit;
}

// Bit counts settle most comparisons with the limit. Were it 1000, which has 10 bits, 511 (9 bits)
// would fit and 1024 (11 bits) would not; only numbers of exactly 10 bits would need comparing.
long first_too_long_bits() {
    static const long bits = bit_length(first_too_long());
    return bits;
}

// Floor division and remainder of doubles, each step one double operation, so that
// a == b * quotient + remainder holds as closely as doubles allow. b != 0.
DoublePair floor_divide_doubles(double a, double b) {
    // fmod gives the remainder the sign of a, so it is moved to the sign of b when they differ.
    // For -7.5 and 2, r = -1.5 and q = -3 become r = 0.5 and q = -4.
    double r = std::fmod(a, b);
    double q = (a - r) / b;
    if (r != 0.0) {
        if ((r < 0.0) != (b < 0.0)) {
            r += b;
            q -= 1.0;
        }
    } else {
        r = std::copysign(0.0, b);
    }
    if (q != 0.0) {
        double floor_q = std::floor(q);
        // The division may have rounded to just below a whole number, where floor alone would give
        // one too few.
        if (q - floor_q > 0.5) floor_q += 1.0;
        q = floor_q;
    } else {
        q = std::copysign(0.0, a / b);
    }
    return {q, r};
}

Expected<Number> power_of_doubles(double x, double y) {
    // The order of these tests matters: anything to the power 0 is 1, even NaN, and 1 to the power
    // NaN is 1.
    if (y == 0.0) return 1.0;
    if (std::isnan(x)) return std::numeric_limits<double>::quiet_NaN();
    if (std::isnan(y)) return x == 1.0 ? 1.0 : std::numeric_limits<double>::quiet_NaN();
    // Infinite operands leave here, so an infinite result further down can only mean overflow.
    if (std::isinf(x) || std::isinf(y)) return std::pow(x, y);
    if (x == 0.0 && y < 0.0) return fail(FailureKind::division_by_zero, messages::division_by_zero);
    if (x < 0.0 && std::floor(y) != y)
        return fail(FailureKind::domain, messages::negative_base_fractional_power);
    const double result = std::pow(x, y);
    if (std::isinf(result)) return fail(FailureKind::overflow, messages::double_overflow);
    return result;
}

// The exponent must not be negative; power sees to that. 0**0 gives 1, as the exponent is tested
// first.
Expected<Number> power_of_wholes(const mpz_class& base, const mpz_class& exponent) {
    if (sgn(exponent) == 0) return Number(mpz_class(1));
    // Powers of 0, 1 and -1 never grow, so they are answered before the limits below, which would
    // refuse a huge exponent.
    if (sgn(base) == 0 || base == 1) return Number(base);
    if (base == -1) return Number(mpz_class(mpz_odd_p(exponent.get_mpz_t()) ? -1 : 1));
    // |base| >= 2 from here, so the power has at least exponent * (bits(base) - 1) + 1 bits.
    const long limit_bits = first_too_long_bits();
    // Also guarantees that the exponent fits the conversion by get_si.
    if (exponent > limit_bits) return whole_too_long();
    const long long e = exponent.get_si();
    // A lower bound: 10**5 gives 5 * 3 + 1 = 16 bits, while 100000 has 17. A power that passes may
    // still be too long, which checked_whole decides.
    if (e * (bit_length(base) - 1LL) + 1 > limit_bits) return whole_too_long();
    mpz_class result;
    mpz_pow_ui(result.get_mpz_t(), base.get_mpz_t(), static_cast<unsigned long>(e));
    return checked_whole(std::move(result));
}

}  // namespace

bool fits_whole_digits(const mpz_class& whole) {
    // The limbs' total capacity is an upper bound on the bits, so small numbers are accepted
    // without counting them.
    if (static_cast<long>(mpz_size(whole.get_mpz_t())) * GMP_NUMB_BITS < first_too_long_bits())
        return true;
    const long bits = bit_length(whole);
    if (bits < first_too_long_bits()) return true;
    if (bits > first_too_long_bits()) return false;
    return mpz_cmpabs(whole.get_mpz_t(), first_too_long().get_mpz_t()) < 0;
}

Expected<Number> add(const Number& a, const Number& b) {
    if (a.is_whole() && b.is_whole()) return checked_whole(a.whole() + b.whole());
    auto x = to_doubles(a, b);
    if (!x) return std::unexpected(x.error());
    return x->a + x->b;
}

Expected<Number> subtract(const Number& a, const Number& b) {
    if (a.is_whole() && b.is_whole()) return checked_whole(a.whole() - b.whole());
    auto x = to_doubles(a, b);
    if (!x) return std::unexpected(x.error());
    return x->a - x->b;
}

Expected<Number> multiply(const Number& a, const Number& b) {
    if (a.is_whole() && b.is_whole()) {
        // The bound below holds only for nonzero factors.
        if (sgn(a.whole()) == 0 || sgn(b.whole()) == 0) return Number(mpz_class(0));
        // The product has at least bits(a) + bits(b) - 1 bits.
        if (mpz_size(a.whole().get_mpz_t()) + mpz_size(b.whole().get_mpz_t()) > 2 &&
            bit_length(a.whole()) + bit_length(b.whole()) - 1 > first_too_long_bits())
            return whole_too_long();
        // The estimate may be one bit short (3 * 3 has 4 bits, estimated 3), so the product is
        // still checked.
        return checked_whole(a.whole() * b.whole());
    }
    auto x = to_doubles(a, b);
    if (!x) return std::unexpected(x.error());
    return x->a * x->b;
}

Expected<Number> divide(const Number& a, const Number& b) {
    if (a.is_whole() && b.is_whole()) {
        if (sgn(b.whole()) == 0)
            return fail(FailureKind::division_by_zero, messages::division_by_zero);
        auto quotient = divide_whole_numbers(a.whole(), b.whole());
        if (!quotient) return std::unexpected(quotient.error());
        return *quotient;
    }
    auto x = to_doubles(a, b);
    if (!x) return std::unexpected(x.error());
    // Matches -0.0 too.
    if (x->b == 0.0) return fail(FailureKind::division_by_zero, messages::division_by_zero);
    return x->a / x->b;
}

namespace {

enum class FloorPart { quotient, remainder };

// "//" and "%" share their division: whole numbers exactly (the remainder takes the
// divisor's sign), doubles by floor_divide_doubles.
Expected<Number> floor_division_part(const Number& a, const Number& b, FloorPart part) {
    if (a.is_whole() && b.is_whole()) {
        if (sgn(b.whole()) == 0)
            return fail(FailureKind::division_by_zero, messages::division_by_zero);
        mpz_class result;
        if (part == FloorPart::quotient)
            mpz_fdiv_q(result.get_mpz_t(), a.whole().get_mpz_t(), b.whole().get_mpz_t());
        else
            mpz_fdiv_r(result.get_mpz_t(), a.whole().get_mpz_t(), b.whole().get_mpz_t());
        // Needs no length check: the quotient is no larger in magnitude than a, and the remainder
        // is smaller than b. For -7 and 2 they are -4 and 1.
        return Number(std::move(result));
    }
    auto x = to_doubles(a, b);
    if (!x) return std::unexpected(x.error());
    if (x->b == 0.0) return fail(FailureKind::division_by_zero, messages::division_by_zero);
    const DoublePair both = floor_divide_doubles(x->a, x->b);
    return part == FloorPart::quotient ? both.a : both.b;
}

}  // namespace

Expected<Number> floor_divide(const Number& a, const Number& b) {
    return floor_division_part(a, b, FloorPart::quotient);
}

Expected<Number> remainder(const Number& a, const Number& b) {
    return floor_division_part(a, b, FloorPart::remainder);
}

Expected<Number> power(const Number& base, const Number& exponent) {
    // A negative whole exponent goes through doubles: 2**-1 gives 0.5, and 0**-1 fails as a
    // division by zero.
    if (base.is_whole() && exponent.is_whole() && sgn(exponent.whole()) >= 0)
        return power_of_wholes(base.whole(), exponent.whole());
    auto x = to_doubles(base, exponent);
    if (!x) return std::unexpected(x.error());
    return power_of_doubles(x->a, x->b);
}

Number negate(const Number& a) {
    // Negating keeps the magnitude, so the length is not checked again.
    if (a.is_whole()) return Number(mpz_class(-a.whole()));
    return -a.dbl();
}

Number absolute_value(const Number& a) {
    if (a.is_whole()) return Number(mpz_class(abs(a.whole())));
    return std::fabs(a.dbl());
}

// Computed in doubles even for a perfect square, so a whole number beyond their range fails in the
// conversion. -0.0 and NaN pass the sign test.
Expected<Number> square_root(const Number& a) {
    auto x = as_double(a);
    if (!x) return std::unexpected(x.error());
    if (*x < 0.0) return fail(FailureKind::domain, messages::sqrt_of_negative);
    return std::sqrt(*x);
}

}  // namespace velmora
