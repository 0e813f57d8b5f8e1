#include "window/evaluation.h"

#include "engine/pipeline.h"
#include "window/formula_box.h"
#include "window/formula_buttons.h"
#include "window/history_list.h"
#include "window/mark_description.h"
#include "window/memory_area.h"
#include "window/option_boxes.h"
#include "window/pickers.h"
#include "window/result_area.h"
#include "window/spoken.h"
#include "window/window_context.h"
#include "window/window_texts.h"

namespace velmora {
namespace {

// An evaluation's result line as it is heard, with where an error's marks fall.
QString spoken_outcome(const FormulaBox& formula, const EvaluationOutcome& outcome) {
    if (!outcome.marks) return outcome.result_line;
    const QString first_line = formula_box_text(formula).section(u'\n', 0, 0);
    const QString where = describe_error_marks(first_line, *outcome.marks);
    return where.isEmpty() ? outcome.result_line
                           : window_texts::spoken::with_marks(outcome.result_line, where);
}

}  // namespace

void evaluate_formula(const EvaluationAreas& areas, WindowContext& context) {
    // The keyboard goes back first: a screen reader reading the box's name would otherwise
    // cut into the result.
    give_formula_the_keyboard(areas.formula);
    const QString formula = formula_box_text(areas.formula);
    const EvaluationOptions options = evaluation_options(areas.options);
    const EvaluationOutcome outcome =
        evaluate_expression(formula, options, context.state, context.files);
    remember_evaluation(areas.formula.history, formula, outcome, context.state, options.logging);
    apply_outcome(areas, outcome, context);
    tell_screen_reader(context, spoken_outcome(areas.formula, outcome));
    // The evaluation has just read the files: a change made meanwhile reaches the pickers.
    refill_pickers_if_files_changed(areas.pickers, context);
}

void apply_outcome(const EvaluationAreas& areas, const EvaluationOutcome& outcome,
                   const WindowContext& context) {
    if (outcome.marks) apply_error_marks(areas.formula.marks, *outcome.marks);
    show_outcome(areas.result, outcome);
    follow_outcome(areas.memory, outcome);
    follow_outcome(areas.buttons, outcome, context);
}

}  // namespace velmora
