#include "window/formula_reading.h"

#include "window/formula_box.h"
#include "window/memory_area.h"
#include "window/result_area.h"
#include "window/spoken.h"
#include "window/window_context.h"
#include "window/window_texts.h"

namespace velmora {
namespace {

QString reading_line(const FormulaBox& formula, const EngineState& state) {
    // The newest formula of the run is the one the last evaluation read, unless that one was
    // blank, and then there is no reading either.
    const std::deque<RunFormula>& evaluated = formula.history.run;
    if (evaluated.empty() || evaluated.back().formula != formula_box_text(formula))
        return window_texts::reading_needs_evaluation;
    if (!state.working_text) return window_texts::reading_stopped_early;
    return window_texts::reading(*state.working_text);
}

}  // namespace

void show_formula_reading(const FormulaBox& formula, ResultArea& result, MemoryArea& memory,
                          WindowContext& context) {
    const QString line = reading_line(formula, context.state);
    empty_result_area(result);
    forbid_saving(memory);
    show_result(result.line, line, Colour::plain_text);
    tell_screen_reader(context, line);
}

}  // namespace velmora
