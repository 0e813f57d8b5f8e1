#include "engine/number.h"

#include "engine/messages.h"
#include "engine/mpfr_value.h"

#include <algorithm>

namespace velmora {
namespace {

// MPFR's exponent range is process state; this sets the binary64 range for one rounding
// (so subnormal results are rounded once, at their own precision) and restores it after.
class Binary64Range {
  public:
    Binary64Range() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
        mpfr_set_emin(-1073);
        mpfr_set_emax(1024);
    }
    ~Binary64Range() {
        mpfr_set_emin(emin_);
        mpfr_set_emax(emax_);
    }
    Binary64Range(const Binary64Range&) = delete;
    Binary64Range& operator=(const Binary64Range&) = delete;

  private:
    mpfr_exp_t emin_;
    mpfr_exp_t emax_;
};

mpfr_prec_t exact_precision(const mpz_class& z) {
    return std::max<mpfr_prec_t>(MPFR_PREC_MIN,
                                 static_cast<mpfr_prec_t>(mpz_sizeinbase(z.get_mpz_t(), 2)));
}

}  // namespace

Expected<double> whole_to_double(const mpz_class& whole) {
    detail::MpfrValue rounded(53);
    mpfr_set_z(rounded.get(), whole.get_mpz_t(), MPFR_RNDN);
    // Rounded to 53 bits, the magnitude reaches 2^1024 exactly when the whole number is at
    // least 2^1024 - 2^970.
    if (!mpfr_zero_p(rounded.get()) && mpfr_get_exp(rounded.get()) > 1024)
        return fail(FailureKind::overflow, messages::whole_to_double_overflow);
    return mpfr_get_d(rounded.get(), MPFR_RNDN);
}

Expected<double> divide_whole_numbers(const mpz_class& a, const mpz_class& b) {
    const bool negative = (sgn(a) < 0) != (sgn(b) < 0);
    if (sgn(a) == 0) return negative ? -0.0 : 0.0;

    detail::MpfrValue numerator(exact_precision(a));
    detail::MpfrValue denominator(exact_precision(b));
    mpfr_set_z(numerator.get(), a.get_mpz_t(), MPFR_RNDN);
    mpfr_set_z(denominator.get(), b.get_mpz_t(), MPFR_RNDN);

    // Divide in MPFR's wide default range, where both operands are exact, then bring the
    // quotient into the binary64 range: check_range and subnormalize use the first
    // rounding's direction, so the result is still rounded once.
    detail::MpfrValue quotient(53);
    int ternary = mpfr_div(quotient.get(), numerator.get(), denominator.get(), MPFR_RNDN);
    {
        Binary64Range range;
        ternary = mpfr_check_range(quotient.get(), ternary, MPFR_RNDN);
        mpfr_subnormalize(quotient.get(), ternary, MPFR_RNDN);
    }
    if (mpfr_inf_p(quotient.get()))
        return fail(FailureKind::overflow, messages::whole_to_double_overflow);
    const double result = mpfr_get_d(quotient.get(), MPFR_RNDN);
    if (result == 0.0) return negative ? -0.0 : 0.0;
    return result;
}

Expected<double> to_double(const Number& number) {
    if (number.is_whole()) return whole_to_double(number.whole());
    return number.dbl();
}

}  // namespace velmora
