#pragma once

#include "engine/display.h"
#include "engine/number.h"
#include "engine/outcome.h"
#include "engine/variables.h"
#include "engine/working_files.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

namespace velmora {

// The variables computed from one set of definitions, or the failure of computing them,
// with the work that cost: an evaluation that reuses them spends that work again, so that
// reusing them changes no outcome.
struct ResolvedDefinitions {
    SharedDefinitions definitions;
    Expected<ResolvedVariables> variables;
    long long work = 0;
};

// Lives as long as the program: the last results of the pipeline, never cleared, and
// what the last definitions gave, kept while the loader hands out the same ones.
struct EngineState {
    std::optional<Number> result_stored;      // set as soon as the final evaluation yields
    std::optional<Number> last_valid_result;  // set once the display text is built
    // What the last evaluation computed, after its rewrites and substitutions, calls
    // replaced by their values ("100+20%" -> "100+0.2"): how it read the formula. Nothing
    // when that evaluation stopped before its final computation.
    std::optional<QString> working_text;
    std::shared_ptr<const ResolvedDefinitions> resolved;
};

struct EvaluationOptions {
    DisplaySettings display;
    bool logging = true;  // "Journalisation des calculs"
};

// The outcome of a formula longer than max_formula_length, which evaluate_expression gives
// before any other check: for velmora-eval, which refuses such a line without keeping it.
EvaluationOutcome refuse_too_long_formula();

// The formula as an evaluation reads it and the log records it: the box's text without its
// surrounding blanks, decimal commas as points.  " 1,5*2\n" -> "1.5*2"
QString typed_formula(QStringView formula_box_text);

// What "Evaluer" runs: checks, rewrites, definitions, variables, functions, final
// evaluation, display text and log, deciding everything the window shows afterwards.
EvaluationOutcome evaluate_expression(QStringView formula_box_text, EvaluationOptions options,
                                      EngineState& state, const WorkingFiles& files);

}  // namespace velmora
