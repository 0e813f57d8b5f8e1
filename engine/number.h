#pragma once

#include "engine/failure.h"

#include <gmpxx.h>

#include <variant>

namespace velmora {

// A value of the formula language: an exact whole number or a binary64 double. The kind
// is visible to the user (5 versus 5.0), so it is kept through every operation.
struct Number {
    std::variant<mpz_class, double> value;

    Number() : value(mpz_class(0)) {}
    Number(mpz_class whole) : value(std::move(whole)) {}
    Number(double d) : value(d) {}

    bool is_whole() const { return std::holds_alternative<mpz_class>(value); }
    const mpz_class& whole() const { return std::get<mpz_class>(value); }
    double dbl() const { return std::get<double>(value); }
};

// Largest number of decimal digits a whole number may have. Anything that would grow
// past it is refused with an overflow failure, so every whole number can be written out.
inline constexpr long max_whole_digits = 100'000;

// The nearest double, ties to even. Magnitudes of 2^1024 - 2^970 or more would round
// beyond the largest double: overflow failure.
Expected<double> whole_to_double(const mpz_class& whole);

// a / b rounded once from the exact rational value (subnormals included); b != 0.
// A quotient that rounds beyond the largest double is an overflow failure; one too small
// gives a zero of the quotient's sign.
Expected<double> divide_whole_numbers(const mpz_class& a, const mpz_class& b);

// The number as a double (whole numbers converted as by whole_to_double).
Expected<double> to_double(const Number& number);

}  // namespace velmora
