/*
 * Keeps the run's formulas in a bounded queue and walks through them with a single index, which
 * equals the queue's size when no walk is under way. The first step back saves the box's text as
 * the draft, and a step past the newest formula hands it back.
 */
#include "window/formula_history.h"

#include <utility>

namespace velmora {

void remember_formula(FormulaHistory& history, const QString& formula) {
    if (!formula.trimmed().isEmpty() &&
        (history.formulas.empty() || history.formulas.back() != formula)) {
        history.formulas.push_back(formula);
        qsizetype characters = 0;
        for (const QString& kept : history.formulas) characters += kept.size();
        // After 600,000 characters, a formula of 500,000 makes 1,100,000, so the older one goes
        // and 500,000 remain.
        while (history.formulas.size() > 1 && (history.formulas.size() > most_formulas_remembered ||
                                               characters > most_characters_remembered)) {
            characters -= history.formulas.front().size();
            history.formulas.pop_front();
        }
    }
    // Also reached when the formula was blank or a repeat and nothing was added.
    end_walk(history);
}

void end_walk(FormulaHistory& history) {
    history.position = history.formulas.size();
    history.draft.clear();
}

std::optional<QString> step_back(FormulaHistory& history, const QString& shown) {
    if (history.position == 0 || history.formulas.empty()) return std::nullopt;
    if (history.position >= history.formulas.size()) {
        history.position = history.formulas.size();
        history.draft = shown;
    }
    // With three formulas the first step goes from 3 to 2, the newest; at 0 the walk stops.
    --history.position;
    return history.formulas[history.position];
}

std::optional<QString> step_forward(FormulaHistory& history) {
    if (history.position >= history.formulas.size()) return std::nullopt;
    ++history.position;
    if (history.position == history.formulas.size()) return std::exchange(history.draft, {});
    return history.formulas[history.position];
}

}  // namespace velmora
