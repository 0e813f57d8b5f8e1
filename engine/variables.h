#pragma once

#include "engine/budget.h"
#include "engine/definitions.h"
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
using ResolvedVariables = std::vector<ResolvedVariable>;

// Computes the variables in order, each seeing only those before it. Failure:
// "Erreur dans la variable " + name + ": " + the inner description.
Expected<ResolvedVariables> resolve_variables(const Variables& variables);

// Replaces every occurrence of each name, as a plain substring, in table order, by the
// value's canonical text (no parentheses). Entries with an empty name are skipped.
// Overflow failure when the text would grow past max_working_text_size.
Expected<QString> replace_variables(QStringView text, const ResolvedVariables& variables);

}  // namespace velmora
