#pragma once

#include "engine/display.h"
#include "engine/number.h"
#include "engine/outcome.h"
#include "engine/working_files.h"

#include <QStringView>

#include <optional>

namespace velmora {

// Lives as long as the program: the last results of the pipeline, never cleared.
struct EngineState {
    std::optional<Number> result_stored;      // set as soon as the final evaluation yields
    std::optional<Number> last_valid_result;  // set once the display text is built
};

struct EvaluationOptions {
    DisplaySettings display;
    bool logging = true;  // "Journalisation des calculs"
};

// What "Evaluer" runs: checks, rewrites, definitions, variables, functions, final
// evaluation, display text and log, deciding everything the window shows afterwards.
EvaluationOutcome evaluate_expression(QStringView formula_box_text, EvaluationOptions options,
                                      EngineState& state, const WorkingFiles& files);

}  // namespace velmora
