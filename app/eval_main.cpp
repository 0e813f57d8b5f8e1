// velmora-eval: the calculator's pipeline from the command line, over the working files of
// the current directory, for scripts and for testing the engine from outside.

#include "app/eval_console.h"
#include "app/eval_session.h"

#include "engine/messages.h"
#include "files/log_file.h"
#include "files/memory_file.h"
#include "files/program_start.h"
#include "files/working_files_in.h"
#include "velmora_version.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view usage_text =
    "Usage : velmora-eval [--no-two-decimals] [--no-thousand-separator] [--no-log]\n"
    "                     [--save-to-memory N] [--] [FORMULE...]\n"
    "        velmora-eval --json\n"
    "        velmora-eval --version\n"
    "        velmora-eval --help\n"
    "Évalue chaque FORMULE (ou, sans FORMULE, chaque ligne de l'entrée standard) et écrit\n"
    "la ligne de résultat de chacune. Avec --save-to-memory N (N de 1 à 5), chaque résultat\n"
    "est enregistré dans la mémoire N (MEMOIRE.TXT), comme par le bouton MN de la fenêtre ;\n"
    "un enregistrement impossible est signalé sur la sortie d'erreur. Avec --json, lit une\n"
    "requête JSON par ligne et écrit une réponse JSON par ligne.\n"
    "Le journal (JOURNALISATION.TXT) est forcé sur le disque au plus une fois par seconde\n"
    "et avant la fin du programme : une coupure de courant pendant l'exécution peut perdre\n"
    "les enregistrements de la dernière seconde, aucun après la fin.\n"
    "Code de sortie : 0 si toutes les évaluations donnent un résultat (et, avec\n"
    "--save-to-memory, sont enregistrées), 1 sinon, 2 en cas d'usage incorrect ; avec\n"
    "--json, 0 (chaque réponse dit son échec) ; 1 aussi si le journal n'a pas pu être forcé\n"
    "sur le disque à la fin.\n";

// The usage, then the page of the user's guide installed with this program.
QByteArray help_text() {
    const QString guide =
        QDir(velmora::installed_guide_folder(QCoreApplication::applicationDirPath()))
            .filePath(QStringLiteral("index.html"));
    return QByteArray(usage_text.data(), static_cast<qsizetype>(usage_text.size())) +
           "Guide de Velmora : " + QDir::toNativeSeparators(guide).toUtf8() + '\n';
}

struct Arguments {
    bool json = false;
    velmora::EvaluationOptions options;
    std::optional<int> memory_slot;  // --save-to-memory N
    std::vector<QString> formulas;
};

// The slot number of --save-to-memory: one digit from 1 to 5.
std::optional<int> memory_slot_of(std::string_view argument) {
    if (argument.size() != 1 || argument[0] < '1' || argument[0] > '0' + velmora::memory_slot_count)
        return std::nullopt;
    return argument[0] - '0';
}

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
        } else if (!options_ended && argument == "--save-to-memory") {
            if (++i == argc) return std::nullopt;
            arguments.memory_slot = memory_slot_of(argv[i]);
            if (!arguments.memory_slot) return std::nullopt;
        } else if (!options_ended && argument.starts_with("--") && argument.size() > 2 &&
                   std::isalpha(static_cast<unsigned char>(argument[2]))) {
            return std::nullopt;  // an unknown option, not a formula such as --3
        } else {
            arguments.formulas.push_back(velmora::argument_text(i));
        }
    }
    const bool json_with_others = arguments.json && (!arguments.formulas.empty() || argc > 2);
    if (json_with_others) return std::nullopt;
    return arguments;
}

// Written as the output's buffer fills, and before the program waits for more input
// (velmora::read_line) or ends.
void write_line(const QByteArray& line) {
    velmora::write_text(stdout, line + '\n');
}

int run_json(velmora::EvalSession& session) {
    velmora::StandardInput input;
    std::string line;
    std::string answer;
    for (velmora::LineRead read;
         (read = velmora::read_line(input, line, velmora::max_json_request_length)) !=
         velmora::LineRead::ended;) {
        answer.clear();
        if (read == velmora::LineRead::too_long)
            velmora::answer_too_long_json_request(session, answer);
        else
            velmora::answer_json_request(session, line, answer);
        answer += '\n';
        velmora::write_text(stdout, answer);
    }
    return 0;
}

// Tells on the error output a failure that no result line shows.
void write_failure(const velmora::Failure& failure) {
    std::fflush(stdout);  // after the result line it may follow
    velmora::write_text(stderr,
                        (velmora::messages::error_prefix + failure.message).toUtf8() + '\n');
}

// Saves the stored result into `slot` as the window's button Mn does.
bool save_result(const velmora::EvalSession& session, int slot) {
    const velmora::Expected<QString> saved =
        velmora::save_to_memory(QDir::current(), slot, *session.state.result_stored);
    if (!saved) write_failure(saved.error());
    return saved.has_value();
}

// Prints the result line of `outcome`; returns whether it is a result, saved into the
// memory slot when one is given.
bool print_and_save(const velmora::EvalSession& session, const velmora::EvaluationOutcome& outcome,
                    const Arguments& arguments) {
    write_line(outcome.result_line.toUtf8());
    if (outcome.failure_kind.has_value()) return false;
    return !arguments.memory_slot || save_result(session, *arguments.memory_slot);
}

// Evaluates the formulas of the command line, or else each line of the standard input.
int run_formulas(velmora::EvalSession& session, const Arguments& arguments) {
    auto evaluate = [&](const QString& formula) {
        return velmora::evaluate_expression(formula, arguments.options, session.state,
                                            session.files);
    };
    bool all_results = true;
    if (!arguments.formulas.empty()) {
        for (const QString& formula : arguments.formulas)
            all_results = print_and_save(session, evaluate(formula), arguments) && all_results;
    } else {
        velmora::StandardInput input;
        std::string line;
        for (velmora::LineRead read;
             (read = velmora::read_line(input, line, velmora::max_formula_length)) !=
             velmora::LineRead::ended;) {
            const velmora::EvaluationOutcome outcome = read == velmora::LineRead::too_long
                                                           ? velmora::refuse_too_long_formula()
                                                           : evaluate(QString::fromUtf8(line));
            all_results = print_and_save(session, outcome, arguments) && all_results;
        }
    }
    return all_results ? 0 : 1;
}

// Syncs the records the run left unsynced, before the program ends.
bool sync_records(velmora::LogBatch& batch) {
    const velmora::Expected<void> synced = velmora::sync_log_batch(QDir::current(), batch);
    if (!synced) write_failure(synced.error());
    return synced.has_value();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        write_line("velmora-eval " VELMORA_VERSION_LABEL);
        return 0;
    }
    // For the arguments as text (velmora::argument_text) and the program's folder; no event
    // loop runs.
    const QCoreApplication application(argc, argv);
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        velmora::write_text(stdout, help_text());
        return 0;
    }
    const std::optional<Arguments> arguments = parse_arguments(argc, argv);
    if (!arguments) {
        velmora::write_text(stderr, help_text());
        return 2;
    }
    velmora::prepare_working_files(QDir::current());
    // As at the window's start-up, a missing memory file is created for the saves.
    if (arguments->memory_slot) velmora::prepare_memory_slots(QDir::current());
    // One sync a second at most: a sync for each of thousands of records would cost more
    // than all their evaluations.
    const auto log_batch = std::make_shared<velmora::LogBatch>();
    velmora::EvalSession session{{}, velmora::working_files_in(QDir::current(), log_batch)};
    const int status = arguments->json ? run_json(session) : run_formulas(session, *arguments);
    return sync_records(*log_batch) ? status : 1;
}
