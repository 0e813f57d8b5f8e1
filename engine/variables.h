#pragma once

#include "engine/budget.h"
#include "engine/definitions.h"
#include "engine/name_index.h"
#include "engine/number.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace velmora {

struct ResolvedVariable {
    QString name;
    Number value;
    QString text;  // canonical text of value, the text substituted for the name
};

// The variables computed for one evaluation, in order. `names` indexes the names of
// the entries, and may already hold those of entries still to come: a name counts only
// once its entry exists.
struct ResolvedVariables {
    std::vector<ResolvedVariable> entries;
    NameIndex names;
};

// Computes the variables in order, each seeing only those before it, spending the work on
// `budget`. Failure: "Erreur dans la variable " + name + ": " + the inner description.
Expected<ResolvedVariables> resolve_variables(const Variables& variables, EvaluationBudget& budget);
Expected<ResolvedVariables> resolve_variables(const Variables& variables);

// Replaces every occurrence of each name, as a plain substring, in table order, by the
// value's canonical text (no parentheses). Entries with an empty name are skipped.
// Overflow failure when the text would grow past max_working_text_size, or when the work
// passes the budget. Linear in the text, the table and the replacements made.
//   with x = -3: "2-x" -> "2--3";  with e = 2 after a = 1e-05: "a" -> "12-05"
Expected<QString> replace_variables(QStringView text, const ResolvedVariables& variables,
                                    EvaluationBudget& budget);
// The same for a text it owns, given back without a copy when no name occurs.
Expected<QString> replace_variables(QString&& text, const ResolvedVariables& variables,
                                    EvaluationBudget& budget);
Expected<QString> replace_variables(QStringView text, const ResolvedVariables& variables);

}  // namespace velmora
