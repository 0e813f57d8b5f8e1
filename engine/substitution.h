#pragma once

#include "engine/budget.h"
#include "engine/variables.h"

#include <QString>
#include <QStringView>

// Replacing the variables' names in a text by their values.
namespace velmora {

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
