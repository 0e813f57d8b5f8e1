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

}  // namespace velmora
