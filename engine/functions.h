#pragma once

#include "engine/budget.h"
#include "engine/definitions.h"
#include "engine/variables.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace velmora {

// Replaces every bracketed call "Name[a;b]" by its value, innermost and leftmost first.
//   "ABS[RC[16]-10]" -> "6.0"
Expected<QString> resolve_nested_functions(QStringView text, const Functions& functions,
                                           const ResolvedVariables& variables,
                                           EvaluationBudget& budget);

// Computes one call: arguments evaluated, parameters replaced as whole words, then the
// formula's percentages, variables and calls. Failures of the formula are framed by
// "Erreur dans la fonction " + name + ": ".
Expected<Number> evaluate_function(QStringView name, const QStringList& arguments,
                                   const Functions& functions, const ResolvedVariables& variables,
                                   EvaluationBudget& budget);

}  // namespace velmora
