/*
 * Times velmora::evaluate on formulas held in memory, without definitions or files: short and long
 * arithmetic, a million characters to refuse, huge powers and deep nesting. The two benchmarks on
 * powers have their own loops, and the others share run_evaluate, which is told whether a value is
 * expected. An outcome of the other kind is reported as an error, so that a time stands for the
 * intended path.
 */
#include "engine/evaluator.h"
#include "engine/number_text.h"

#include <QString>

#include <benchmark/benchmark.h>

namespace {

// Ordinary arithmetic of both kinds, repeated to about `size` characters.
QString long_formula(qsizetype size) {
    const QString piece = QStringLiteral("(1234.5*2+3)/7-2**10+abs(-3)*(12%5)//2-math.sqrt(16)+");
    QString text;
    text.reserve(size + piece.size());
    while (text.size() + piece.size() < size) text.append(piece);
    // Each piece ends with "+", so a last operand completes the formula. The loop stops short of
    // `size`, which leaves room for this digit.
    text.append(u'1');
    return text;
}

QString repeated(QChar c, qsizetype size) {
    return QString(size, c);
}

void run_evaluate(benchmark::State& state, const QString& text, bool expect_value) {
    for (auto _ : state) {
        auto result = velmora::evaluate(text);
        if (result.has_value() != expect_value) state.SkipWithError("unexpected outcome");
        benchmark::DoNotOptimize(result);
    }
    // A QString holds two bytes for each UTF-16 code unit.
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}

}  // namespace

static void BM_short_formula(benchmark::State& state) {
    run_evaluate(state, QStringLiteral("(1234.5*2+3)/7-2**10+abs(-3)"), true);
}
BENCHMARK(BM_short_formula);

static void BM_long_formula(benchmark::State& state) {
    run_evaluate(state, long_formula(state.range(0)), true);
}
BENCHMARK(BM_long_formula)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// A refusal is the expected outcome here, as for the letters below.
static void BM_megabyte_of_digits(benchmark::State& state) {
    run_evaluate(state, repeated(u'7', 1'000'000), false);
}
BENCHMARK(BM_megabyte_of_digits)->Unit(benchmark::kMillisecond);

static void BM_megabyte_of_letters(benchmark::State& state) {
    run_evaluate(state, repeated(u'é', 1'000'000), false);
}
BENCHMARK(BM_megabyte_of_letters)->Unit(benchmark::kMillisecond);

// The value is a 1 followed by 99,999 zeros, and writing out its 100,000 digits is timed along
// with computing it.
static void BM_largest_power_of_ten_and_text(benchmark::State& state) {
    for (auto _ : state) {
        auto value = velmora::evaluate(u"10**99999");
        if (!value) state.SkipWithError("10**99999 refused");
        auto text = velmora::canonical_text(*value);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_largest_power_of_ten_and_text)->Unit(benchmark::kMillisecond);

// Read from the right, as 9**(9**9), this is 9**387420489, a number of some 370 million digits.
static void BM_refuse_tower_of_nines(benchmark::State& state) {
    for (auto _ : state) {
        auto result = velmora::evaluate(u"9**9**9");
        if (result) state.SkipWithError("9**9**9 accepted");
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_refuse_tower_of_nines);

static void BM_deepest_nesting(benchmark::State& state) {
    // Parentheses and minus signs each take half of the bound: a bound of 100 would give 50 "(",
    // 50 "-", the 7 and 50 ")".
    const int depth = velmora::max_nesting_depth / 2;
    const QString text =
        QString(depth, u'(') + u'-' + QString(depth - 1, u'-') + u'7' + QString(depth, u')');
    run_evaluate(state, text, true);
}
BENCHMARK(BM_deepest_nesting)->Unit(benchmark::kMicrosecond);
