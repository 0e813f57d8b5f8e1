/*
 * Builds the row of buttons that evaluate or edit the formula, and carries out the edits.
 * Evaluation comes in as a callback, while the other clicks go to functions that can also be
 * called without a button. The handlers hold references to the formula box, the result area and
 * the context, so these must last as long as the window. After an evaluation, follow_outcome
 * brings the insert button in line with the last valid result kept in the context's state.
 */
#include "window/formula_buttons.h"

#include "engine/messages.h"
#include "engine/number_text.h"
#include "window/formula_box.h"
#include "window/result_area.h"
#include "window/spoken.h"
#include "window/window_context.h"
#include "window/window_controls.h"
#include "window/window_texts.h"

#include <QPushButton>

namespace velmora {

QWidget* create_formula_buttons(FormulaButtons& buttons, std::function<void()> evaluate,
                                FormulaBox& formula, ResultArea& result, WindowContext& context) {
    QWidget* root = context.window;
    buttons.evaluate = make_button(window_texts::evaluate, window_texts::tips::evaluate, root);
    buttons.reuse = make_button(window_texts::reuse_result, window_texts::tips::reuse_result, root);
    buttons.insert_result =
        make_button(window_texts::insert_last_result, window_texts::tips::insert_last_result, root);
    // Stays disabled until follow_outcome finds a last valid result.
    buttons.insert_result->setEnabled(false);
    buttons.clear =
        make_button(window_texts::clear_formula, window_texts::tips::clear_formula, root);
    // The window is the connections' context object, so Qt drops them when it is destroyed.
    QObject::connect(buttons.evaluate, &QPushButton::clicked, root, std::move(evaluate));
    QObject::connect(buttons.reuse, &QPushButton::clicked, root,
                     [&formula, &result, &context] { reuse_result(formula, result, context); });
    QObject::connect(buttons.insert_result, &QPushButton::clicked, root,
                     [&formula, &context] { insert_last_result(formula, context); });
    QObject::connect(buttons.clear, &QPushButton::clicked, root,
                     [&formula, &result] { clear_formula(formula, result); });
    return make_button_row({buttons.evaluate, buttons.reuse, buttons.insert_result, buttons.clear},
                           root);
}

void follow_outcome(FormulaButtons& buttons, const EvaluationOutcome& outcome,
                    const WindowContext& context) {
    // An outcome that does not ask for a refresh leaves the button as it was, even if the state
    // has changed.
    if (outcome.refresh_insert_button)
        buttons.insert_result->setEnabled(context.state.last_valid_result.has_value());
}

// The editing buttons give the box the keyboard back; the formula they put in is heard in the
// box's line read on its return.
void reuse_result(FormulaBox& formula, ResultArea& result, WindowContext& context) {
    const QString text = formula_box_text(formula).trimmed();
    if (!text.isEmpty()) {
        // The trimmed text goes between the brackets: " 1+2 " becomes "(1+2)".
        replace_formula_from_elsewhere(formula, u'(' + text + u')');
        return;
    }
    give_formula_the_keyboard(formula);
    report_failure(result.line, context, messages::empty_formula);
}

void insert_last_result(FormulaBox& formula, const WindowContext& context) {
    if (context.state.last_valid_result) {
        // canonical_text can fail; nothing is inserted then, but the box still gets the keyboard,
        // as it does when there is no result.
        if (Expected<QString> text = canonical_text(*context.state.last_valid_result)) {
            insert_in_formula(formula, *text);
            return;
        }
    }
    give_formula_the_keyboard(formula);
}

void clear_formula(FormulaBox& formula, ResultArea& result) {
    give_formula_the_keyboard(formula);
    replace_formula(formula, QString());
    empty_result_area(result);
}

void clear_formula_by_key(FormulaBox& formula, ResultArea& result, WindowContext& context) {
    clear_formula(formula, result);
    tell_screen_reader(context, window_texts::spoken::formula_cleared);
}

}  // namespace velmora
