#pragma once

#include "engine/number.h"

namespace velmora {

// The operators of the formula language on Numbers. Whole with whole stays exact; a whole
// operand beside a double is converted first (whole_to_double, overflow failure past the
// double range). A whole result longer than max_whole_digits is an overflow failure,
// refused before the work when its size can be told from the operands (9**9**9).

Expected<Number> add(const Number& a, const Number& b);
Expected<Number> subtract(const Number& a, const Number& b);
Expected<Number> multiply(const Number& a, const Number& b);

// "/": always a double; a zero divisor of either kind is a division_by_zero failure.
//   divide(10, 4) -> 2.5;  divide(10**400, 1) -> overflow
Expected<Number> divide(const Number& a, const Number& b);

// "//" and "%": floor quotient, and the remainder with the divisor's sign.
//   floor_divide(-7, 2) -> -4;  remainder(-7.5, 2) -> 0.5;  floor_divide(1, 0.1) -> 9.0
Expected<Number> floor_divide(const Number& a, const Number& b);
Expected<Number> remainder(const Number& a, const Number& b);

// "**": whole ** non-negative whole is exact; otherwise a double. A zero base with a
// negative finite exponent is division_by_zero, a negative base with a non-whole exponent
// a domain failure, a finite power beyond the double range an overflow failure.
//   power(2, 70) -> 1180591620717411303424;  power(2, -1) -> 0.5;  power(1e308, 2) -> overflow
Expected<Number> power(const Number& base, const Number& exponent);

Number negate(const Number& a);

// abs(x): same kind as x.
Number absolute_value(const Number& a);

// math.sqrt(x): a double; negative x (-inf included) is a domain failure, sqrt(-0.0) is -0.0.
Expected<Number> square_root(const Number& a);

// Whether a whole number has at most max_whole_digits decimal digits.
bool fits_whole_digits(const mpz_class& whole);

}  // namespace velmora
