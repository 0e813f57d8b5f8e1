#include "engine/evaluator.h"

#include "engine/messages.h"

namespace velmora {

Expected<Number> evaluate(QStringView) { return fail(FailureKind::syntax, messages::syntax_empty); }

}  // namespace velmora
