#pragma once

namespace velmora {

// Bounds the work of one evaluation so that no definitions file can freeze the program.
inline constexpr int max_function_depth = 100;
inline constexpr long max_function_evaluations = 100'000;
inline constexpr long long max_working_text_size = 10'000'000;  // characters

struct EvaluationBudget {
    int depth = 0;
    long function_evaluations = 0;
};

}  // namespace velmora
