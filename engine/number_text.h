#pragma once

#include "engine/number.h"

#include <QString>
#include <QStringView>

namespace velmora {

// The one text of a value used everywhere values go back into text: whole numbers as
// their digits (5, -12), doubles as the shortest round-tripping digits in fixed notation
// for exponents -4..15 (2.5, 5.0, 0.0001) and scientific otherwise (1e-05, 1e+16),
// inf, -inf, nan. Fails only for a whole number past max_whole_digits.
Expected<QString> canonical_text(const Number& number);
QString canonical_double_text(double value);

// Reads back a canonical or two-decimal text: nearest double, ties to even; too large
// gives an infinity of its sign, too small a zero of its sign; inf, -inf, nan.
// Any other text (blanks, commas, a "+" sign, other characters) reads as NaN.
double read_double(QStringView text);

// Fixed notation with exactly two decimals, correctly rounded from the exact binary
// value (0.125 -> 0.12, 2.675 -> 2.67, -0.001 -> -0.00). Whole numbers are converted to
// double first, which fails with overflow past the double range.
Expected<QString> two_decimal_text(const Number& number);

// Canonical text of the double with the digits before the point grouped by threes,
// one blank between groups (1234.5 -> "1 234.5"); scientific and non-finite unchanged.
QString grouped_text(double value);

}  // namespace velmora
