#pragma once

namespace velmora {

// Bounds the work of one evaluation so that no definitions file can freeze the program.
inline constexpr int max_function_depth = 100;
inline constexpr long max_function_evaluations = 100'000;
inline constexpr long long max_working_text_size = 10'000'000;  // characters
// Characters of function formulas worked through in one evaluation: many calls of long
// formulas stop here even when each stays under the other bounds.
inline constexpr long long max_function_work = 20'000'000;

struct EvaluationBudget {
    int depth = 0;
    long function_evaluations = 0;
    long long function_work = 0;  // characters, see max_function_work
};

}  // namespace velmora
