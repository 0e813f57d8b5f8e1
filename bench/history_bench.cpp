#include "files/log_file.h"
#include "files/log_records.h"
#include "window/formula_history.h"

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

struct LogDirectory {
    QTemporaryDir temporary;
    QDir directory() const { return QDir(temporary.path()); }

    explicit LogDirectory(const QByteArray& log) {
        QFile file(temporary.filePath(velmora::log_file_name));
        if (!file.open(QIODevice::WriteOnly) || file.write(log) != log.size())
            throw std::runtime_error("cannot prepare the benchmark's log");
    }
};

// Opening "Historique": the log's end read afresh (another window may have written it), its
// records taken into the history, the list made.
void BM_open_history(benchmark::State& state) {
    const LogDirectory folder(log_of_records(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        velmora::FormulaHistory history;
        velmora::KeptLogRecords kept;
        if (!velmora::refresh_log_records(folder.directory(), kept)) state.SkipWithError("read");
        velmora::take_log_records(history, kept.records);
        benchmark::DoNotOptimize(velmora::listed_calculations(history));
    }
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

}  // namespace
