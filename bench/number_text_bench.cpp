/*
 * Times the conversions between numbers and text: canonical texts of a huge whole number and of
 * doubles, display formatting, and the reading of a very long digit string. Inputs are built
 * outside the timed loops, and DoNotOptimize keeps the compiler from dropping calls whose results
 * are otherwise unused.
 */
#include "engine/display.h"
#include "engine/number_text.h"

#include <benchmark/benchmark.h>

namespace {

velmora::Number power_of_ten(unsigned long exponent) {
    mpz_class whole;
    mpz_ui_pow_ui(whole.get_mpz_t(), 10, exponent);
    return velmora::Number(whole);
}

// The longest whole number that still has a canonical text.
void BM_canonical_text_of_ten_to_99999(benchmark::State& state) {
    const velmora::Number value = power_of_ten(99'999);
    for (auto _ : state) benchmark::DoNotOptimize(velmora::canonical_text(value));
}
BENCHMARK(BM_canonical_text_of_ten_to_99999)->Unit(benchmark::kMillisecond);

void BM_canonical_double_text(benchmark::State& state) {
    double value = 0.1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmora::canonical_double_text(value));
        // Moves on to another double, 0.1 then about 0.433 and 0.767, so the time isn't that of
        // one value.
        value += 1.0 / 3;
    }
}
BENCHMARK(BM_canonical_double_text);

void BM_format_result_both_flags(benchmark::State& state) {
    const velmora::Number value(1234567.891);
    for (auto _ : state) benchmark::DoNotOptimize(velmora::format_result(value, {true, true}));
}
BENCHMARK(BM_format_result_both_flags);

void BM_read_double_of_a_million_digits(benchmark::State& state) {
    const QString digits(1'000'000, u'7');
    for (auto _ : state) benchmark::DoNotOptimize(velmora::read_double(digits));
}
BENCHMARK(BM_read_double_of_a_million_digits)->Unit(benchmark::kMillisecond);

}  // namespace
