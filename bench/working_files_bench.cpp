#include "files/definitions_file.h"
#include "files/definitions_template.h"
#include "files/kept_file.h"
#include "files/memory_file.h"
#include "files/picker_entries.h"
#include "files/working_files_in.h"

#include "engine/pipeline.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <iterator>
#include <stdexcept>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// A working directory holding `name` with `content`.
struct FilledDirectory {
    QTemporaryDir temporary;
    QDir directory() const { return QDir(temporary.path()); }

    FilledDirectory(const QString& name, const QByteArray& content) {
        QFile file(temporary.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            throw std::runtime_error("cannot prepare the benchmark directory");
    }
};

// One variable per line, half the names repeated: the loading stays linear. 50,000 lines
// come close to the largest file read (max_working_file_bytes).
QByteArray many_variables(int count) {
    QByteArray content;
    for (int i = 0; i < count; ++i)
        content += "Variable_" + QByteArray::number(i % (count / 2 + 1)) + " = " +
                   QByteArray::number(i) + ",5\n";
    return content;
}

void BM_load_definitions_of_many_variables(benchmark::State& state) {
    const FilledDirectory filled(velmora::definitions_file_name,
                                 many_variables(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(velmora::load_variables_and_functions(filled.directory()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_load_definitions_of_many_variables)
    ->RangeMultiplier(10)
    ->Range(1'000, 50'000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_load_definitions_of_one_megabyte_line(benchmark::State& state) {
    const char filler = state.range(0) == 0 ? '7' : 'x';
    const FilledDirectory filled(
        velmora::definitions_file_name,
        "F[" + QByteArray(1'000'000, filler) + "]=" + QByteArray(1'000'000, filler) + "^2\n");
    for (auto _ : state)
        benchmark::DoNotOptimize(velmora::load_variables_and_functions(filled.directory()));
}
BENCHMARK(BM_load_definitions_of_one_megabyte_line)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_picker_lists_of_many_lines(benchmark::State& state) {
    const FilledDirectory filled(velmora::definitions_file_name, many_variables(50'000));
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmora::load_functions_from_file(filled.directory()));
        benchmark::DoNotOptimize(velmora::load_variables_from_file(filled.directory()));
    }
}
BENCHMARK(BM_picker_lists_of_many_lines)->Unit(benchmark::kMillisecond);

void BM_save_to_memory_of_a_long_file(benchmark::State& state) {
    QByteArray lines;
    for (int i = 0; i < 100'000; ++i) lines += QByteArray::number(i) + "\n";
    const FilledDirectory filled(velmora::memory_file_name, lines);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            velmora::save_to_memory(filled.directory(), 3, velmora::Number(1.5)));
}
BENCHMARK(BM_save_to_memory_of_a_long_file)->Unit(benchmark::kMillisecond);

// Five short formulas over the template definitions, in turn.
void evaluate_short_formulas(benchmark::State& state, const velmora::WorkingFiles& files) {
    const QString formulas[] = {u"Calcul_TTC[100;TxTVA_TN]"_s, u"1,5*2"_s, u"FonctionB[3]"_s,
                                u"TxTVA_TR*1000"_s, u"ABS[RC[16]-10]"_s};
    velmora::EngineState engine_state;
    const velmora::EvaluationOptions options{.display = {}, .logging = false};
    size_t next = 0;
    for (auto _ : state) {
        const velmora::EvaluationOutcome outcome = velmora::evaluate_expression(
            formulas[next++ % std::size(formulas)], options, engine_state, files);
        if (outcome.failure_kind) state.SkipWithError("a formula failed");
    }
}

// A folder holding the template definitions and an empty memory file, written a while
// before it is used, as a user's files are: files changed within the last moments are read
// again at every evaluation.
struct TemplateDirectory : FilledDirectory {
    TemplateDirectory() : FilledDirectory(velmora::memory_file_name, {}) {
        if (!velmora::write_definitions_template(directory()))
            throw std::runtime_error("cannot write the template");
        std::this_thread::sleep_for(velmora::file_time_granularity +
                                    std::chrono::milliseconds(300));
    }
};

// What velmora-eval and the window spend on a short formula: the whole pipeline, the status
// of both working files checked at each evaluation.
void BM_short_formulas_over_the_template(benchmark::State& state) {
    const TemplateDirectory folder;
    evaluate_short_formulas(state, velmora::working_files_in(folder.directory()));
}
BENCHMARK(BM_short_formulas_over_the_template)->Iterations(20'000)->Unit(benchmark::kMicrosecond);

// The same with the definitions read once: the engine's share of the time above.
void BM_short_formulas_over_the_template_read_once(benchmark::State& state) {
    const TemplateDirectory folder;
    auto definitions = velmora::load_variables_and_functions(folder.directory());
    if (!definitions) throw std::runtime_error("cannot load the template");
    const auto shared = std::make_shared<const velmora::Definitions>(std::move(*definitions));
    velmora::WorkingFiles files = velmora::no_working_files();
    files.load_definitions = [shared] {
        return velmora::Expected<velmora::SharedDefinitions>(shared);
    };
    evaluate_short_formulas(state, files);
}
BENCHMARK(BM_short_formulas_over_the_template_read_once)
    ->Iterations(20'000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
