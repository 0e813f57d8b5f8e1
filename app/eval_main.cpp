// velmora-eval: the calculator's pipeline from the command line, over the working files of
// the current directory, for scripts and for testing the engine from outside.

#include "app/eval_console.h"
#include "app/eval_session.h"

#include "files/working_files_in.h"

#include <QDir>
#include <QJsonDocument>

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view usage_text =
    "Usage : velmora-eval [--no-two-decimals] [--no-thousand-separator] [--no-log] "
    "[--] [FORMULE...]\n"
    "        velmora-eval --json\n"
    "Évalue chaque FORMULE (ou, sans FORMULE, chaque ligne de l'entrée standard) et écrit\n"
    "la ligne de résultat de chacune. Avec --json, lit une requête JSON par ligne et écrit\n"
    "une réponse JSON par ligne.\n"
    "Code de sortie : 0 si toutes les évaluations donnent un résultat, 1 sinon, 2 en cas\n"
    "d'usage incorrect ; avec --json, 0 (chaque réponse dit son échec).\n";

struct Arguments {
    bool json = false;
    velmora::EvaluationOptions options;
    std::vector<QString> formulas;
};

std::optional<Arguments> parse_arguments(int argc, char** argv) {
    Arguments arguments;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!options_ended && argument == "--") {
            options_ended = true;
        } else if (!options_ended && argument == "--json") {
            arguments.json = true;
        } else if (!options_ended && argument == "--no-two-decimals") {
            arguments.options.display.use_two_decimals = false;
        } else if (!options_ended && argument == "--no-thousand-separator") {
            arguments.options.display.use_thousand_separator = false;
        } else if (!options_ended && argument == "--no-log") {
            arguments.options.logging = false;
        } else if (!options_ended && argument.starts_with("--") && argument.size() > 2 &&
                   std::isalpha(static_cast<unsigned char>(argument[2]))) {
            return std::nullopt;  // an unknown option, not a formula such as --3
        } else {
            arguments.formulas.push_back(velmora::argument_text(argc, argv, i));
        }
    }
    const bool json_with_others = arguments.json && (!arguments.formulas.empty() || argc > 2);
    if (json_with_others) return std::nullopt;
    return arguments;
}

void write_line(const QByteArray& line) {
    velmora::write_text(stdout, line + '\n');
    std::fflush(stdout);
}

int run_json(velmora::EvalSession& session) {
    std::string line;
    while (std::getline(std::cin, line)) {
        const QJsonObject response =
            velmora::answer_json_request(session, QByteArray::fromStdString(line));
        write_line(QJsonDocument(response).toJson(QJsonDocument::Compact));
    }
    return 0;
}

// Returns whether the run ended in a result.
bool evaluate_and_print(velmora::EvalSession& session, const QString& formula,
                        const velmora::EvaluationOptions& options) {
    const velmora::EvaluationOutcome outcome =
        velmora::evaluate_expression(formula, options, session.state, session.files);
    write_line(outcome.result_line.toUtf8());
    return !outcome.failure_kind.has_value();
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Arguments> arguments = parse_arguments(argc, argv);
    if (!arguments) {
        velmora::write_text(stderr, usage_text);
        return 2;
    }
    velmora::EvalSession session{{}, velmora::working_files_in(QDir::current())};
    if (arguments->json) return run_json(session);

    bool all_results = true;
    if (!arguments->formulas.empty()) {
        for (const QString& formula : arguments->formulas)
            all_results = evaluate_and_print(session, formula, arguments->options) && all_results;
    } else {
        std::string line;
        while (std::getline(std::cin, line)) {
            if (line.ends_with('\r')) line.pop_back();
            all_results =
                evaluate_and_print(session, QString::fromUtf8(line), arguments->options) &&
                all_results;
        }
    }
    return all_results ? 0 : 1;
}
