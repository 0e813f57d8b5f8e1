#include "engine/pasted_text.h"

#include <benchmark/benchmark.h>

#include <QString>

// The reading of a pasted text of fifty megabytes as UTF-8 (linear time shows as a constant
// rate whatever it holds): French numbers to read, digit groups that never fit a grouping,
// and one long run of digits.
namespace {

QString pasted(const QString& piece, qsizetype characters) {
    QString text;
    text.reserve(characters + piece.size());
    while (text.size() < characters) text += piece;
    return text;
}

void run_reading(benchmark::State& state, const QString& piece) {
    const QString text = pasted(piece, state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(velmora::read_pasted_text(text));
    state.SetItemsProcessed(state.iterations() * text.size());
    state.SetBytesProcessed(state.iterations() * text.toUtf8().size());
}

void BM_read_french_numbers(benchmark::State& state) {
    run_reading(state, QStringLiteral("1\u00A0234,56\u00A0€ + 12,5\u202F% + "));
}
void BM_read_groups_that_never_fit(benchmark::State& state) {
    run_reading(state, QStringLiteral("12 "));
}
void BM_read_one_run_of_digits(benchmark::State& state) {
    run_reading(state, QStringLiteral("1"));
}

}  // namespace

BENCHMARK(BM_read_french_numbers)->Arg(1'000)->Arg(40'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_read_groups_that_never_fit)
    ->Arg(1'000)
    ->Arg(50'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_read_one_run_of_digits)->Arg(1'000)->Arg(50'000'000)->Unit(benchmark::kMillisecond);
