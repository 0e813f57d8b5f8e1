/*
 * Turns the text of the formula box into an EvaluationOutcome, in stages that each end the
 * evaluation on their first failure. Syntax checks run on the typed text, then its operators are
 * rewritten, variables and calls are replaced by their values, and the resulting working text is
 * computed, formatted and logged. EngineState carries results and resolved variables from one
 * evaluation to the next, so the same state must be passed each time for that reuse to happen. One
 * EvaluationBudget follows the text from the substitutions through the final computation.
 */
#include "engine/pipeline.h"

#include "engine/budget.h"
#include "engine/evaluator.h"
#include "engine/formula_language.h"
#include "engine/functions.h"
#include "engine/messages.h"
#include "engine/number_text.h"
#include "engine/substitution.h"
#include "engine/variables.h"

namespace velmora {
namespace {

EvaluationOutcome stop_with_error(QString line, FailureKind kind) {
    EvaluationOutcome outcome;
    outcome.result_line = std::move(line);
    outcome.colour = Colour::red;
    outcome.failure_kind = kind;
    return outcome;
}

// The variables of `definitions`, computed again only when they are not those of the
// previous evaluation.
const ResolvedDefinitions& resolve_definitions(const SharedDefinitions& definitions,
                                               EngineState& state) {
    if (!state.resolved || state.resolved->definitions != definitions) {
        auto resolved = std::make_shared<ResolvedDefinitions>();
        // A budget of its own makes the recorded work the cost of the variables alone, which later
        // evaluations can be charged as it stands.
        EvaluationBudget budget;
        resolved->definitions = definitions;
        // A failure is kept like a success, so definitions that cannot be resolved fail again at
        // once, without a second computation.
        resolved->variables = resolve_variables(definitions->variables, budget);
        resolved->work = budget.work;
        state.resolved = std::move(resolved);
    }
    return *state.resolved;
}

// The rewritten formula with the definitions' variables replaced by their values and every
// call by its value: the working text to compute. The variables are computed on the
// evaluation's budget, once for the definitions they come from.
Expected<QString> expand_definitions(QString&& rewritten, const WorkingFiles& files,
                                     EngineState& state, EvaluationBudget& budget) {
    const Expected<SharedDefinitions> definitions = files.load_definitions();
    if (!definitions) return std::unexpected(definitions.error());
    const ResolvedDefinitions& resolved = resolve_definitions(*definitions, state);
    if (!resolved.variables) return std::unexpected(resolved.variables.error());
    // This assigns rather than adds, so the budget must still be unspent here: work charged
    // earlier would be forgotten.
    budget.work = resolved.work;
    auto substituted = replace_variables(std::move(rewritten), *resolved.variables, budget);
    if (!substituted) return substituted;
    // Without a square bracket the text holds no call: it goes on as it is.
    if (!substituted->contains(u'[')) return substituted;
    return resolve_nested_functions(*substituted, (*definitions)->functions, *resolved.variables,
                                    budget);
}

// Every failure from the definitions on but a division by zero of the working text: its
// line, the memory buttons disabled and the insertion button refreshed.
EvaluationOutcome failed_late(const Failure& failure) {
    EvaluationOutcome outcome =
        stop_with_error(messages::error_prefix + failure.message, failure.kind);
    outcome.memo_buttons = ButtonChange::disable;
    outcome.refresh_insert_button = true;
    return outcome;
}

}  // namespace

EvaluationOutcome refuse_too_long_formula() {
    EvaluationBudget budget;
    // The message comes from a real charge that has to fail: error() may be read only because one
    // unit past max_formula_length exceeds what a fresh budget allows. Changing either limit must
    // keep that true.
    return failed_late(spend_work(budget, max_formula_length + 1, WorkKind::substitution).error());
}

QString typed_formula(QStringView formula_box_text) {
    return replace_decimal_comma(formula_box_text.trimmed().toString());
}

EvaluationOutcome evaluate_expression(QStringView formula_box_text, EvaluationOptions options,
                                      EngineState& state, const WorkingFiles& files) {
    // Cleared before the first check so that no early return leaves the text of an older
    // evaluation; the two stored results are left alone.
    state.working_text.reset();
    const QStringView trimmed = formula_box_text.trimmed();
    if (trimmed.isEmpty()) {
        EvaluationOutcome outcome = stop_with_error(messages::empty_formula, FailureKind::empty);
        outcome.copy_button = ButtonChange::disable;
        return outcome;
    }
    // Measured on the trimmed view, before any copy is made; a formula of exactly
    // max_formula_length units still passes.
    if (trimmed.size() > max_formula_length) return refuse_too_long_formula();
    const QString typed = typed_formula(trimmed);

    if (std::vector<qsizetype> positions = parenthesis_check(typed); !positions.empty()) {
        EvaluationOutcome outcome = stop_with_error(
            messages::error_prefix + messages::parenthesis_problem, FailureKind::brackets);
        outcome.copy_button = ButtonChange::disable;
        outcome.marks = marks_of_positions(positions);
        return outcome;
    }
    if (std::optional<qsizetype> position = check_brackets(typed))
        return stop_with_error(messages::error_prefix + messages::unclosed_bracket(*position),
                               FailureKind::brackets);
    if (Expected<void> percent = check_invalid_percent_usage(typed); !percent)
        return stop_with_error(messages::error_prefix + percent.error().message,
                               percent.error().kind);

    // The innermost call runs first: percentages must be converted while each "%" is still one
    // that was typed. Were backslashes replaced before, "7\2" would become "7%2" and its "7%"
    // would match as a percentage. The copy keeps `typed` intact for the log.
    QString rewritten =
        replace_power_operator(replace_backslash_with_percent(convert_percentages(QString(typed))));

    // One budget for all the work from the definitions on.
    EvaluationBudget budget;
    Expected<QString> working = expand_definitions(std::move(rewritten), files, state, budget);
    if (!working) return failed_late(working.error());
    // Stored before computing, so the text remains available when the computation itself fails.
    state.working_text = *working;

    Expected<Number> value = evaluate(*working, budget);
    if (!value) {
        if (value.error().kind != FailureKind::division_by_zero) return failed_late(value.error());
        EvaluationOutcome outcome =
            stop_with_error(messages::error_prefix + messages::division_by_zero_detected,
                            FailureKind::division_by_zero);
        // Searched in the working text because the zero may come from a definition: with x worth
        // 0, "10/x" shows its zero only as "10/0".
        outcome.marks = highlight_division_error(*working);
        outcome.refresh_insert_button = true;
        return outcome;
    }

    // Set ahead of the formatting: if 2 succeeds and then 3 cannot be displayed, result_stored
    // holds 3 while last_valid_result still holds 2.
    state.result_stored = *value;
    Expected<QString> result_line = result_line_text(*value, options.display);
    if (!result_line) return failed_late(result_line.error());

    EvaluationOutcome outcome;
    outcome.result_line = std::move(*result_line);
    outcome.colour = Colour::plain_text;
    state.last_valid_result = *value;
    if (options.logging) {
        // A failed write discards the outcome built so far and shows the error instead, though
        // both stored results already hold the new value.
        if (Expected<void> logged = files.append_log(typed, *value); !logged)
            return failed_late(logged.error());
    }
    outcome.copy_button = ButtonChange::enable;
    outcome.memo_buttons = ButtonChange::enable;
    outcome.refresh_insert_button = true;
    return outcome;
}

}  // namespace velmora
