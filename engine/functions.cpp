#include "engine/functions.h"

namespace velmora {

Expected<QString> resolve_nested_functions(QStringView text, const Functions&,
                                           const ResolvedVariables&, EvaluationBudget&) {
    return text.toString();
}
Expected<Number> evaluate_function(QStringView, const QStringList&, const Functions&,
                                   const ResolvedVariables&, EvaluationBudget&) {
    return Number();
}

}  // namespace velmora
