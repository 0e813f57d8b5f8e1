/*
 * Times evaluate_expression over real files in a temporary folder, from a large plausible
 * definitions file to functions that recurse or multiply their calls. Each benchmark builds its
 * definitions text and hands it to run_formula, which writes the files once, evaluates the formula
 * in the timed loop and compares the start of the result line. An unexpected outcome therefore
 * ends the run with an error instead of giving a time for other work.
 */
#include "bench_definitions.h"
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

void run_formula(benchmark::State& state, const QByteArray& definitions, QStringView formula,
                 const QString& expected_line) {
    // Must outlive the loop: its destructor removes the folder that `files` works in.
    QTemporaryDir directory;
    if (!bench::write_working_files(directory, definitions)) {
        state.SkipWithError("cannot write the working files");
        return;
    }
    const WorkingFiles files = working_files_in(QDir(directory.path()));
    EvaluationOptions options;
    options.logging = false;
    for (auto _ : state) {
        // A new state each time, so that no stored result passes from one iteration to the next.
        EngineState engine;
        EvaluationOutcome outcome = evaluate_expression(formula, options, engine, files);
        if (!outcome.result_line.startsWith(expected_line)) {
            // SkipWithError does not leave the function by itself, hence the return.
            state.SkipWithError(qPrintable(outcome.result_line.left(200)));
            return;
        }
        benchmark::DoNotOptimize(outcome);
    }
}

// Reads both files afresh, resolves 1,004 variables, expands one call.
void BM_call_with_large_definitions(benchmark::State& state) {
    // 100*(1+20%) makes 120, shown as 120.0.
    run_formula(state, large_definitions(), u"Calcul_TTC[100;TxTVA_TN]",
                QStringLiteral("Résultat : 120.0"));
}
BENCHMARK(BM_call_with_large_definitions)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// A function calling itself, cut at the depth bound.
void BM_self_recursion_refused(benchmark::State& state) {
    run_formula(state, definitions_template + "F[x]=F[x]\n", u"F[1]",
                QStringLiteral("Erreur : Erreur dans la fonction F: "));
}
BENCHMARK(BM_self_recursion_refused)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// A function calling itself twice, cut at the depth bound on its first branch.
void BM_branching_recursion_refused(benchmark::State& state) {
    run_formula(state, definitions_template + "G[x]=G[x]+G[x]\n", u"G[1]",
                QStringLiteral("Erreur : Erreur dans la fonction G: "));
}
BENCHMARK(BM_branching_recursion_refused)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// Functions calling the next one twice, 2^21 calls asked: cut at the call bound.
void BM_call_bound_reached(benchmark::State& state) {
    // W0 asks for W1 twice, W2 four times and so on to W20 2^20 times: 2^21 - 1 calls with the
    // first, though the nesting is only 21 functions deep.
    QByteArray definitions = definitions_template;
    for (int level = 0; level < 20; ++level)
        definitions += "W" + QByteArray::number(level) + "[x]=W" + QByteArray::number(level + 1) +
                       "[x]+W" + QByteArray::number(level + 1) + "[x]\n";
    definitions += "W20[x]=x\n";
    run_formula(state, definitions, u"W0[1]",
                QStringLiteral("Erreur : Erreur dans la fonction W0: "));
}
BENCHMARK(BM_call_bound_reached)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
