#include "engine/evaluator.h"

#include <benchmark/benchmark.h>

static void BM_short_formula(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(velmora::evaluate(u"(1234.5*2+3)/7-2**10+abs(-3)"));
}
BENCHMARK(BM_short_formula);
