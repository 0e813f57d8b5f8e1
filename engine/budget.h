#pragma once

namespace velmora {

// Bounds the work of one evaluation so that no definitions file can freeze the program.
inline constexpr int max_function_depth = 100;
inline constexpr long max_function_evaluations = 100'000;
inline constexpr long long max_working_text_size = 10'000'000;  // characters
// Characters computed in one evaluation, counted apart for the variable values and for
// the function formulas: many long texts stop here even when each stays under the other
// bounds (a megabyte of digits takes the evaluator tens of milliseconds).
inline constexpr long long max_definitions_work = 10'000'000;

struct EvaluationBudget {
    int depth = 0;
    long function_evaluations = 0;
    long long function_work = 0;  // characters, see max_definitions_work
};

}  // namespace velmora
