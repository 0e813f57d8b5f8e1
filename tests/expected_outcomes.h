#pragma once

// The outcomes a run of evaluate_expression may end in, one builder for each way it can
// end, so that tests compare whole outcomes. The fixed texts are written out, as the user
// reads them, so that a typo in a message fails a test.

#include "engine/outcome.h"

#include <optional>
#include <vector>

namespace velmora::test_support {

inline EvaluationOutcome empty_formula_outcome() {
    return {.result_line = QStringLiteral("Formule non renseignée"),
            .colour = Colour::red,
            .copy_button = ButtonChange::disable,
            .memo_buttons = ButtonChange::leave,
            .marks = std::nullopt,
            .refresh_insert_button = false,
            .failure_kind = FailureKind::empty};
}

// "Résultat : " and the display text.
inline EvaluationOutcome success_outcome(const QString& display) {
    return {.result_line = QStringLiteral("Résultat : ") + display,
            .colour = Colour::plain_text,
            .copy_button = ButtonChange::enable,
            .memo_buttons = ButtonChange::enable,
            .marks = std::nullopt,
            .refresh_insert_button = true,
            .failure_kind = std::nullopt};
}

// The marked ranges: unmatched parentheses that touch form one range.
inline EvaluationOutcome parentheses_outcome(std::vector<ErrorMark> marks) {
    return {.result_line = QStringLiteral("Erreur : Problème de parenthèses ou syntaxe"),
            .colour = Colour::red,
            .copy_button = ButtonChange::disable,
            .memo_buttons = ButtonChange::leave,
            .marks = std::move(marks),
            .refresh_insert_button = false,
            .failure_kind = FailureKind::brackets};
}

inline EvaluationOutcome bracket_outcome(QStringView position) {
    return {
        .result_line = QStringLiteral("Erreur : crochet non fermé à la position ").append(position),
        .colour = Colour::red,
        .copy_button = ButtonChange::leave,
        .memo_buttons = ButtonChange::leave,
        .marks = std::nullopt,
        .refresh_insert_button = false,
        .failure_kind = FailureKind::brackets};
}

// `pair`: the percent sign and the digit after it.
inline EvaluationOutcome percent_outcome(QStringView pair) {
    return {.result_line = QStringLiteral("Erreur : Erreur : Un chiffre ne peut pas suivre "
                                          "immédiatement le signe % : ")
                               .append(pair),
            .colour = Colour::red,
            .copy_button = ButtonChange::leave,
            .memo_buttons = ButtonChange::leave,
            .marks = std::nullopt,
            .refresh_insert_button = false,
            .failure_kind = FailureKind::percent};
}

// A division by zero in the final evaluation, the zero denominators marked.
inline EvaluationOutcome division_outcome(std::vector<ErrorMark> marks) {
    return {.result_line = QStringLiteral("Erreur : Division par zéro détectée"),
            .colour = Colour::red,
            .copy_button = ButtonChange::leave,
            .memo_buttons = ButtonChange::leave,
            .marks = std::move(marks),
            .refresh_insert_button = true,
            .failure_kind = FailureKind::division_by_zero};
}

// Any other failure from the definitions to the log: "Erreur : " and `message`.
inline EvaluationOutcome late_failure_outcome(const QString& message, FailureKind kind) {
    return {.result_line = QStringLiteral("Erreur : ") + message,
            .colour = Colour::red,
            .copy_button = ButtonChange::leave,
            .memo_buttons = ButtonChange::disable,
            .marks = std::nullopt,
            .refresh_insert_button = true,
            .failure_kind = kind};
}

}  // namespace velmora::test_support
