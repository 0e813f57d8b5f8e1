#pragma once

#include "engine/budget.h"
#include "engine/number.h"

#include <QStringView>

namespace velmora {

// Parses the whole text as an arithmetic expression, then computes it left to right.
// Syntax: whole and double literals, + - * / // % **, unary signs, parentheses, abs(x)
// and math.sqrt(x). Every failure carries its kind (syntax, unknown_name,
// division_by_zero, domain, overflow, argument_count) and a French description.
//   evaluate(u"2**3**2") -> whole 512;  evaluate(u"1/0") -> division_by_zero
// The text's length and the work on large whole numbers are spent on `budget`; the form
// without one has a budget of its own.
Expected<Number> evaluate(QStringView text);
Expected<Number> evaluate(QStringView text, EvaluationBudget& budget);

}  // namespace velmora
