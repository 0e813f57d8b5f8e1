#pragma once

#include "engine/failure.h"

namespace velmora {

// Bounds the work of one evaluation so that no definitions file and no formula can freeze
// the program.
inline constexpr int max_function_depth = 100;
inline constexpr long max_function_evaluations = 100'000;
inline constexpr long long max_working_text_size = 10'000'000;  // characters
// Nesting bound of parentheses, calls, unary signs and right-associated powers, which the
// syntax tree keeps on a stack of its own.
inline constexpr int max_nesting_depth = 2000;

// The work one evaluation may do, in units of about one character scanned or written by
// the substitutions, the expansion of calls and the evaluator, or one binary digit of a
// large whole number computed: each unit costs at most some tens of nanoseconds, so that
// the evaluation that spends the whole budget still ends within about a second. A short
// formula over a few definitions spends some hundreds of units, one over a definitions
// file of a thousand lines some hundred thousand, a formula of a megabyte a few million.
inline constexpr long long max_evaluation_work = 40'000'000;

// The longest formula an evaluation reads, in characters once trimmed: replacing the
// variable names spends a unit of work on every character of the formula, so no longer
// formula can be computed. A longer one is refused before anything is done with it, with
// the failure that replacement would give; velmora-eval refuses a longer input line while
// reading it, without keeping it.
inline constexpr long long max_formula_length = max_evaluation_work;

// What the work is spent on, named by the failure when the budget runs out.
enum class WorkKind {
    variables,      // computing the variables of the definitions
    substitution,   // replacing variable names in a text
    parameters,     // replacing parameters in a function's formula
    calls,          // finding and expanding the calls of a text
    arguments,      // computing the arguments of calls
    evaluation,     // reading a text as arithmetic
    whole_numbers,  // computing large whole numbers
};

struct EvaluationBudget {
    int depth = 0;
    long function_evaluations = 0;
    long long work = 0;  // units spent, see max_evaluation_work
};

// Adds `units` to the work of the evaluation. Once it passes max_evaluation_work: an
// overflow failure naming `kind`, and every later spending fails the same way.
Expected<void> spend_work(EvaluationBudget& budget, long long units, WorkKind kind);

}  // namespace velmora
