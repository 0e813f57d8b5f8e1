/*
 * Times each check and rewrite on a text built before the loop starts, and reports the characters
 * handled per second. Most benchmarks go through run_matcher and differ only in the function
 * called and the ending of the text; they read the kind of character from range(0) and the length
 * from range(1). The two named "many" repeat a short matching piece instead and read no range. The
 * registrations at the end supply these arguments, so a new benchmark using run_matcher needs both
 * lists there.
 */
#include "engine/formula_language.h"

#include <benchmark/benchmark.h>

#include <QString>

// Each check and rewrite over a formula of one and of four million characters (linear time
// shows as a constant rate): a run of digits or of letters, ended by the sign that makes the
// matcher look hardest ("%" after digits, "/0" after a run, "/" alone).
namespace {

// With arguments 0 and 1,000,000 and the ending "/0", this gives a million "1" then "/0":
// 1,000,002 characters.
QString formula(benchmark::State& state, const char16_t* ending) {
    return QString(state.range(1), state.range(0) == 0 ? u'1' : u'a') + QString::fromUtf16(ending);
}

// Takes any callable on the text, so functions and lambdas with different result types share one
// loop.
template <typename Matcher>
void run_matcher(benchmark::State& state, Matcher matcher, const char16_t* ending) {
    const QString text = formula(state, ending);
    for (auto _ : state) benchmark::DoNotOptimize(matcher(text));
    // The ending counts too, so the rate covers the whole text.
    state.SetItemsProcessed(state.iterations() * text.size());
    state.SetLabel(state.range(0) == 0 ? "digits" : "letters");
}

void BM_parenthesis_check(benchmark::State& state) {
    run_matcher(state, velmora::parenthesis_check, u"(");
}
void BM_check_brackets(benchmark::State& state) {
    run_matcher(state, velmora::check_brackets, u"[");
}
void BM_check_invalid_percent_usage(benchmark::State& state) {
    run_matcher(state, velmora::check_invalid_percent_usage, u"%");
}
// The empty ending leaves no percent sign, so the whole run is searched with nothing to convert.
void BM_convert_percentages_bare(benchmark::State& state) {
    run_matcher(
        state, [](QStringView text) { return velmora::convert_percentages(text); }, u"");
}
// After digits the ending makes one long decimal percentage, 1...1.5%; after letters, ".5%"
// follows a name.
void BM_convert_percentages_percent(benchmark::State& state) {
    run_matcher(
        state, [](QStringView text) { return velmora::convert_percentages(text); }, u".5%");
}
void BM_highlight_division_error_slash(benchmark::State& state) {
    run_matcher(state, velmora::highlight_division_error, u"/");
}
// Here the division has a zero denominator, where the benchmark above ends on a slash with nothing
// after it.
void BM_highlight_division_error_zero(benchmark::State& state) {
    run_matcher(state, velmora::highlight_division_error, u"/0");
}
void BM_replace_power_operator(benchmark::State& state) {
    run_matcher(
        state, [](QStringView text) { return velmora::replace_power_operator(text); }, u"^2");
}

// A quarter of a million zero denominators, each evaluated alone; and as many percentages.
void BM_highlight_division_error_many(benchmark::State& state) {
    // Four characters repeated 250,000 times: one million characters, ending with a "+" that has
    // no right operand.
    const QString text = QStringLiteral("1/0+").repeated(250'000);
    for (auto _ : state) benchmark::DoNotOptimize(velmora::highlight_division_error(text));
    state.SetItemsProcessed(state.iterations() * text.size());
}
void BM_convert_percentages_many(benchmark::State& state) {
    // Five characters repeated 200,000 times: again one million characters, with 200,000
    // percentages.
    const QString text = QStringLiteral("1.5%+").repeated(200'000);
    for (auto _ : state) benchmark::DoNotOptimize(velmora::convert_percentages(text));
    state.SetItemsProcessed(state.iterations() * text.size());
}

}  // namespace

// The first list feeds range(0) and the second range(1); their product gives four runs, digits and
// letters at each of the two lengths.
BENCHMARK(BM_parenthesis_check)
    ->ArgsProduct({{0, 1}, {1'000'000, 4'000'000}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_check_brackets)
    ->ArgsProduct({{0, 1}, {1'000'000, 4'000'000}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_check_invalid_percent_usage)
    ->ArgsProduct({{0, 1}, {1'000'000, 4'000'000}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_convert_percentages_bare)
    ->ArgsProduct({{0, 1}, {1'000'000, 4'000'000}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_convert_percentages_percent)
    ->ArgsProduct({{0, 1}, {1'000'000, 4'000'000}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_highlight_division_error_slash)
    ->ArgsProduct({{0, 1}, {1'000'000, 4'000'000}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_highlight_division_error_zero)
    ->ArgsProduct({{0, 1}, {1'000'000, 4'000'000}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_replace_power_operator)
    ->ArgsProduct({{0, 1}, {1'000'000, 4'000'000}})
    ->Unit(benchmark::kMillisecond);
// No arguments: the text of these two has a fixed length.
BENCHMARK(BM_highlight_division_error_many)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_convert_percentages_many)->Unit(benchmark::kMillisecond);
