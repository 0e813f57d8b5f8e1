/*
 * Connects two buttons to the log file: one shows it in an editor, the other empties it and drops
 * its calculations from the history. Both handlers give the keyboard back to the formula box on
 * every path, and both depend on areas that must live as long as the buttons.
 */
#include "window/log_buttons.h"

#include "files/log_file.h"
#include "window/always_on_top.h"
#include "window/editor_launch.h"
#include "window/formula_box.h"
#include "window/option_boxes.h"
#include "window/spoken.h"
#include "window/window_context.h"
#include "window/window_controls.h"
#include "window/window_texts.h"

#include <QPushButton>

namespace velmora {
namespace {

void view_log(LogNeighbours neighbours, WindowContext& context) {
    // The log is not created for the editor; the desktop would refuse a missing file anyway.
    if (!log_exists(context.directory)) {
        report_failure(neighbours.result_line, context, window_texts::no_log_yet);
        give_formula_the_keyboard(neighbours.formula);
        return;
    }
    // Lowered before the editor starts, so that the window does not cover it. The option is
    // applied again below, whether the editor started or not.
    set_always_on_top(*context.window, false);
    if (!open_in_editor(context, log_file_name))
        report_failure(neighbours.result_line, context, window_texts::editor_not_started);
    follow_stay_on_top_option(neighbours.options, *context.window);
    give_formula_the_keyboard(neighbours.formula);
}

void clear_log_file(FormulaBox& formula, WindowContext& context) {
    give_formula_the_keyboard(formula);
    // When clearing fails, the history keeps the log's calculations, and the screen reader is told
    // of the failure.
    const bool cleared = clear_log(context.directory).has_value();
    // The log's calculations leave the history at once.
    if (cleared) forget_log(formula.history);
    tell_screen_reader(context, cleared ? window_texts::spoken::log_cleared
                                        : window_texts::spoken::log_not_cleared);
}

}  // namespace

void create_log_buttons(LogButtons& log, LogNeighbours neighbours, WindowContext& context) {
    QWidget* root = context.window;
    log.clear = make_button(window_texts::clear_log, window_texts::tips::clear_log, root);
    log.view = make_button(window_texts::view_log, window_texts::tips::view_log, root);
    // `neighbours` is captured by copy because the parameter ends with this call; the copy's
    // references still lead to the same areas.
    QObject::connect(log.clear, &QPushButton::clicked, root,
                     [neighbours, &context] { clear_log_file(neighbours.formula, context); });
    QObject::connect(log.view, &QPushButton::clicked, root,
                     [neighbours, &context] { view_log(neighbours, context); });
}

}  // namespace velmora
