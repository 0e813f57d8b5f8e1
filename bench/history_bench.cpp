#include "files/log_file.h"
#include "files/log_records.h"
#include "window/formula_history.h"
#include "window/main_window.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// A log of `count` records of some 50 bytes, as a day of work writes them: prices, rates,
// a function call, an accent here and there.
QByteArray log_of_records(int count) {
    QByteArray log;
    log.reserve(qsizetype(count) * 56);
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        switch (i % 4) {
            case 0:
                log += "Calcul_TTC[" + n + ";TxTVA_TN] = " + n + "2,0\n";
                break;
            case 1:
                log += "1234.5*" + n + "/12 + Prime_annuelle = " + n + "28,875\n";
                break;
            case 2:
                log += "Remis\xC3\xA9*(" + n + "-20%)\n+Frais_de_port = " + n + ",5\n";
                break;
            default:
                log += "(" + n + "+17.25)^2 = 1e+" + QByteArray::number(i % 300) + "\n";
                break;
        }
    }
    return log;
}

// A folder whose log ends with `records`; `hole_bytes` before them, which the file system
// keeps no room for and which read as NUL bytes, make a log of any size.
struct LogDirectory {
    QTemporaryDir temporary;
    QDir directory() const { return QDir(temporary.path()); }

    explicit LogDirectory(const QByteArray& records, qint64 hole_bytes = 0) {
        QFile file(temporary.filePath(velmora::log_file_name));
        if (!file.open(QIODevice::ReadWrite) || !file.resize(hole_bytes) ||
            !file.seek(hole_bytes) || file.write(records) != records.size())
            throw std::runtime_error("cannot prepare the benchmark's log");
    }
};

// A log of some 1 GB: a hole of this size, then 100,000 records (5.6 MB).
constexpr qint64 gigabyte_hole = (qint64(1) << 30) - 5'600'000;

// What opening "Historique" does with the log: its end read afresh, its records taken into
// a history, the list made.
void open_history_once(const QDir& directory, benchmark::State& state) {
    velmora::FormulaHistory history;
    velmora::KeptLogRecords kept;
    if (!velmora::refresh_log_records(directory, kept)) state.SkipWithError("cannot read the log");
    velmora::take_log_records(history, kept.records);
    benchmark::DoNotOptimize(velmora::listed_calculations(history));
}

// Opening "Historique" over a log of 100,000 records.
void BM_open_history(benchmark::State& state) {
    const LogDirectory folder(log_of_records(static_cast<int>(state.range(0))));
    for (auto _ : state) open_history_once(folder.directory(), state);
}
BENCHMARK(BM_open_history)->Arg(100'000)->Unit(benchmark::kMillisecond);

// One keystroke of the search over the listed calculations, the search growing as typed.
void BM_filter_history(benchmark::State& state) {
    const LogDirectory folder(log_of_records(100'000));
    velmora::FormulaHistory history;
    velmora::KeptLogRecords kept;
    if (!velmora::refresh_log_records(folder.directory(), kept)) state.SkipWithError("read");
    velmora::take_log_records(history, kept.records);
    const std::vector<velmora::PastCalculation> listed = velmora::listed_calculations(history);
    const QString searches[] = {u"r"_s, u"remise"_s, u"remise 99"_s, u"tva 9999"_s};
    const QString& search = searches[state.range(0)];
    for (auto _ : state) benchmark::DoNotOptimize(velmora::matching_calculations(listed, search));
    state.SetLabel(search.toStdString() + ", " + std::to_string(listed.size()) + " listed");
}
BENCHMARK(BM_filter_history)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The window's start, up to its being shown, over a folder whose log is empty (0) or of
// 1 GB (1): the log is read only when the history is first needed.
void BM_start_window(benchmark::State& state) {
    const std::unique_ptr<LogDirectory> folder =
        state.range(0) == 0
            ? std::make_unique<LogDirectory>(QByteArray())
            : std::make_unique<LogDirectory>(log_of_records(100'000), gigabyte_hole);
    for (auto _ : state) {
        auto window = velmora::start_main_window(folder->directory(), {});
        window->root->show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window.get());
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetLabel(state.range(0) == 0 ? "empty log" : "1 GB log");
}
BENCHMARK(BM_start_window)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The history's first opening over the 1 GB log: its last records only are read.
void BM_open_history_of_gigabyte_log(benchmark::State& state) {
    const LogDirectory folder(log_of_records(100'000), gigabyte_hole);
    for (auto _ : state) open_history_once(folder.directory(), state);
}
BENCHMARK(BM_open_history_of_gigabyte_log)->Unit(benchmark::kMillisecond);

}  // namespace

// The window needs an application: on Qt's offscreen platform unless another is asked for.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
