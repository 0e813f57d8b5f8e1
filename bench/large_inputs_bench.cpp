// Large and hostile definitions files and formulas through the whole pipeline: each must
// end quickly, with its result or with a failure.

#include "bench_definitions.h"
#include "engine/evaluator.h"
#include "engine/pipeline.h"
#include "files/working_files_in.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace velmora;

using bench::definitions_template;
using bench::large_definitions;

// The i-th name of three letters ("aaa", "aab", ...), letters of both cases.
QByteArray three_letter_name(int i) {
    static const QByteArray letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const auto n = static_cast<int>(letters.size());
    return QByteArray{} + letters[i / (n * n) % n] + letters[i / n % n] + letters[i % n];
}

// `count` variables worth 1, then S, their sum.
QByteArray variables_and_their_sum(int count) {
    QByteArray text;
    QByteArray sum = "S=";
    for (int i = 0; i < count; ++i) {
        text += three_letter_name(i) + "=1\n";
        sum += (i == 0 ? "" : "+") + three_letter_name(i);
    }
    return text + sum + "\n";
}

// "v00000", "v00001", ...: no name holds another.
QByteArray numbered_name(int i) {
    return "v" + QByteArray::number(i).rightJustified(5, '0');
}

QByteArray numbered_variables(int count) {
    QByteArray text;
    for (int i = 0; i < count; ++i) text += numbered_name(i) + "=1\n";
    return text;
}

QString sum_of_numbered_variables(int count) {
    QByteArray formula;
    for (int i = 0; i < count; ++i) formula += (i == 0 ? "" : "+") + numbered_name(i);
    return QString::fromLatin1(formula);
}

// T0 calls T1 twice, ..., T10 calls L twice: 2,047 calls of T and 2,048 of L, whose
// formula names 1,000 variables.
QByteArray tree_of_functions() {
    QByteArray text = numbered_variables(1000);
    for (int level = 0; level < 10; ++level)
        text += "T" + QByteArray::number(level) + "[x]=T" + QByteArray::number(level + 1) +
                "[x]+T" + QByteArray::number(level + 1) + "[x]\n";
    text += "T10[x]=L[x]+L[x]\nL[x]=x";
    for (int i = 0; i < 1000; ++i) text += "+" + numbered_name(i);
    return text + "\n";
}

// F[9**104700]+F[9**104700]+... to about a megabyte.
QString calls_with_huge_arguments() {
    const QString call = QStringLiteral("F[9**104700]");
    QString formula = call;
    while (formula.size() + call.size() + 1 < 1'000'000) formula += u'+' + call;
    return formula;
}

// Ordinary arithmetic with decimal commas, repeated to about `size` characters.
QString long_formula_with_commas(qsizetype size) {
    const QString piece = QStringLiteral("(1234,5*2+3)/7-12,25*(3-1,5)/4+2*(10-3)//3+");
    QString text;
    while (text.size() + piece.size() < size) text.append(piece);
    return text + u'1';
}

// Evaluates `formula` over `definitions` at each iteration, checking that the result line
// begins with one of `expected`. The engine state lives across iterations, as in the
// window; `fresh_state` starts each iteration with a new one.
void run_pipeline(benchmark::State& state, const QByteArray& definitions, QStringView formula,
                  const QStringList& expected, bool fresh_state = false) {
    QTemporaryDir directory;
    if (!bench::write_working_files(directory, definitions)) {
        state.SkipWithError("cannot write the working files");
        return;
    }
    const WorkingFiles files = working_files_in(QDir(directory.path()));
    EvaluationOptions options;
    options.logging = false;
    EngineState engine;
    for (auto _ : state) {
        if (fresh_state) engine = EngineState{};
        EvaluationOutcome outcome = evaluate_expression(formula, options, engine, files);
        const bool as_expected = std::ranges::any_of(
            expected, [&](const QString& start) { return outcome.result_line.startsWith(start); });
        if (!as_expected) {
            state.SkipWithError(qPrintable(outcome.result_line.left(300)));
            return;
        }
        benchmark::DoNotOptimize(outcome);
    }
}

const QString overflow_line = QStringLiteral("Erreur : ");

void BM_sum_of_100000_variables(benchmark::State& state) {
    run_pipeline(state, variables_and_their_sum(100'000), u"1+1",
                 {QStringLiteral("Résultat : 2"), overflow_line});
}
BENCHMARK(BM_sum_of_100000_variables)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_sum_of_10000_variables(benchmark::State& state) {
    run_pipeline(state, variables_and_their_sum(10'000), u"1+1", {QStringLiteral("Résultat : 2")});
}
BENCHMARK(BM_sum_of_10000_variables)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_formula_naming_variables(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    run_pipeline(state, numbered_variables(count), sum_of_numbered_variables(count),
                 {QStringLiteral("Résultat : ")});
}
BENCHMARK(BM_formula_naming_variables)
    ->Arg(2'000)
    ->Arg(10'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_tree_of_functions(benchmark::State& state) {
    run_pipeline(state, tree_of_functions(), u"T0[1]",
                 {QStringLiteral("Résultat : "), overflow_line});
}
BENCHMARK(BM_tree_of_functions)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_calls_with_huge_arguments(benchmark::State& state) {
    run_pipeline(state, "F[x]=1\n", calls_with_huge_arguments(),
                 {QStringLiteral("Résultat : "), overflow_line});
}
BENCHMARK(BM_calls_with_huge_arguments)->Unit(benchmark::kMillisecond)->Iterations(3);

// Both files read at each evaluation, as the window does; with a new engine state at each
// evaluation (arg 1) the variables are computed again too.
void BM_short_formula_template_files_read_afresh(benchmark::State& state) {
    run_pipeline(state, definitions_template, u"Calcul_TTC[100;TxTVA_TN]",
                 {QStringLiteral("Résultat : 120")}, state.range(0) == 1);
}
BENCHMARK(BM_short_formula_template_files_read_afresh)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// The large file of definitions_bench.cpp, unchanged between evaluations.
void BM_short_formula_large_unchanged_file(benchmark::State& state) {
    run_pipeline(state, large_definitions(), u"Calcul_TTC[100;TxTVA_TN]",
                 {QStringLiteral("Résultat : 120")});
}
BENCHMARK(BM_short_formula_large_unchanged_file)->Unit(benchmark::kMicrosecond);

void BM_megabyte_formula_with_commas_pipeline(benchmark::State& state) {
    run_pipeline(state, definitions_template, long_formula_with_commas(1'000'000),
                 {QStringLiteral("Résultat : ")});
}
BENCHMARK(BM_megabyte_formula_with_commas_pipeline)->Unit(benchmark::kMillisecond);

// The same text as the pipeline computes it in the end, through the evaluator alone.
void BM_megabyte_formula_with_commas_evaluator(benchmark::State& state) {
    QString text = long_formula_with_commas(1'000'000);
    text.replace(u',', u'.');
    for (auto _ : state) {
        auto value = evaluate(text);
        if (!value) state.SkipWithError(qPrintable(value.error().message));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_megabyte_formula_with_commas_evaluator)->Unit(benchmark::kMillisecond);

void BM_megabyte_of_closing_parentheses(benchmark::State& state) {
    run_pipeline(state, definitions_template, QString(1'000'000, u')'),
                 {QStringLiteral("Erreur : Problème de parenthèses ou syntaxe")});
}
BENCHMARK(BM_megabyte_of_closing_parentheses)->Unit(benchmark::kMillisecond);

}  // namespace
