#include "engine/variables.h"

namespace velmora {

Expected<ResolvedVariables> resolve_variables(const Variables&) { return ResolvedVariables{}; }
Expected<QString> replace_variables(QStringView text, const ResolvedVariables&) {
    return text.toString();
}

}  // namespace velmora
