/*
 * Times the project's own JSON reader and string writer side by side with Qt-based counterparts.
 * Both readers get the same constant request and both writers the same constant line, so the times
 * in each pair can be compared directly.
 */
#include "app/eval_json.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <benchmark/benchmark.h>

#include <string>

using namespace Qt::StringLiterals;

namespace {

// A request as scripts write them, and the result line of its answer: the reading and the
// writing of velmora-eval --json, against QJsonDocument's.
const std::string request = R"({"formula":"Calcul_TTC[100;TxTVA_TN]","logging":false})";
const QString result_line = u"Résultat : 120.00"_s;

void reading_a_request_in_one_pass(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(velmora::read_usual_request(request));
}
BENCHMARK(reading_a_request_in_one_pass);

void reading_a_request_with_qt(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(velmora::read_request_with_qt(request));
}
BENCHMARK(reading_a_request_with_qt);

// The answer string lives outside the loop and is only cleared, so its buffer is reused and later
// iterations time the writing rather than the allocation.
void writing_a_result_line(benchmark::State& state) {
    std::string answer;
    for (auto _ : state) {
        answer.clear();
        velmora::append_json_string(answer, result_line);
        benchmark::DoNotOptimize(answer.data());
    }
}
BENCHMARK(writing_a_result_line);

void writing_a_result_line_with_qt(benchmark::State& state) {
    // A QJsonDocument holds an array or an object, never a bare string, hence the array of one
    // element.
    for (auto _ : state)
        benchmark::DoNotOptimize(
            QJsonDocument(QJsonArray{result_line}).toJson(QJsonDocument::Compact));
}
BENCHMARK(writing_a_result_line_with_qt);

}  // namespace
