/*
 * Computes a list of variables in order, giving each a number and its canonical text. A value text
 * has its percentages converted, then the names of earlier variables replaced, and is then
 * evaluated; the entry appended last is what the next variables build on. All of them draw on the
 * same budget, and the first failure ends the whole computation.
 */
#include "engine/variables.h"

#include "engine/evaluator.h"
#include "engine/formula_language.h"
#include "engine/messages.h"
#include "engine/number_text.h"
#include "engine/substitution.h"

namespace velmora {

Expected<ResolvedVariables> resolve_variables(const Variables& variables,
                                              EvaluationBudget& budget) {
    ResolvedVariables resolved;
    std::vector<QString> names;
    names.reserve(variables.size());
    for (const Variable& variable : variables) names.push_back(variable.name);
    // All names are indexed once, before any entry exists, so the index need not be rebuilt as
    // entries are added.
    resolved.names = index_names(names);
    resolved.entries.reserve(variables.size());
    for (const Variable& variable : variables) {
        const auto framed = [&](const Failure& inner) {
            return std::unexpected(frame_failure(messages::in_variable(variable.name), inner));
        };
        if (auto spent = spend_work(budget, variable.value_text.size(), WorkKind::variables);
            !spent)
            return framed(spent.error());
        Expected<QString> text =
            replace_variables(convert_percentages(variable.value_text), resolved, budget);
        if (!text) return framed(text.error());
        Expected<Number> value = evaluate(*text, budget);
        if (!value) return framed(value.error());
        Expected<QString> value_text = canonical_text(*value);
        if (!value_text) return framed(value_text.error());
        if (auto spent = spend_work(budget, value_text->size(), WorkKind::variables); !spent)
            return framed(spent.error());
        // Appended only after its own text is computed. With a = 2 and b = a+1, b is evaluated as
        // "2+1", and later texts receive "3".
        resolved.entries.push_back({variable.name, std::move(*value), std::move(*value_text)});
    }
    return resolved;
}

Expected<ResolvedVariables> resolve_variables(const Variables& variables) {
    EvaluationBudget budget;
    return resolve_variables(variables, budget);
}

}  // namespace velmora
