#include "window/formula_buttons.h"

#include "engine/messages.h"
#include "engine/number_text.h"
#include "window/main_window.h"
#include "window/mark_description.h"
#include "window/pickers.h"
#include "window/spoken.h"
#include "window/window_controls.h"
#include "window/window_texts.h"

#include <QPushButton>

namespace velmora {
namespace {

void apply_button_change(QPushButton* button, ButtonChange change) {
    if (change != ButtonChange::leave) button->setEnabled(change == ButtonChange::enable);
}

void update_insert_button_state(MainWindow& window) {
    window.formula_buttons.insert_result->setEnabled(window.state.last_valid_result.has_value());
}

// An evaluation's result line as it is heard, with where an error's marks fall.
QString spoken_outcome(const MainWindow& window, const EvaluationOutcome& outcome) {
    if (!outcome.marks) return outcome.result_line;
    const QString first_line = formula_box_text(window.formula).section(u'\n', 0, 0);
    const QString where = describe_error_marks(first_line, *outcome.marks);
    return where.isEmpty() ? outcome.result_line
                           : window_texts::spoken::with_marks(outcome.result_line, where);
}

}  // namespace

QWidget* create_formula_buttons(MainWindow& window) {
    QWidget* root = window.root.get();
    FormulaButtons& buttons = window.formula_buttons;
    buttons.evaluate = make_button(window_texts::evaluate, window_texts::tips::evaluate, root);
    buttons.reuse = make_button(window_texts::reuse_result, window_texts::tips::reuse_result, root);
    buttons.insert_result =
        make_button(window_texts::insert_last_result, window_texts::tips::insert_last_result, root);
    buttons.insert_result->setEnabled(false);
    buttons.clear =
        make_button(window_texts::clear_formula, window_texts::tips::clear_formula, root);
    QObject::connect(buttons.evaluate, &QPushButton::clicked, root,
                     [&window] { evaluate_formula(window); });
    QObject::connect(buttons.reuse, &QPushButton::clicked, root,
                     [&window] { reuse_result(window); });
    QObject::connect(buttons.insert_result, &QPushButton::clicked, root,
                     [&window] { insert_last_result(window); });
    QObject::connect(buttons.clear, &QPushButton::clicked, root,
                     [&window] { clear_formula(window); });
    return make_button_row({buttons.evaluate, buttons.reuse, buttons.insert_result, buttons.clear},
                           root);
}

void evaluate_formula(MainWindow& window) {
    // The keyboard goes back first: a screen reader reading the box's name would otherwise
    // cut into the result.
    give_formula_the_keyboard(window.formula);
    const QString formula = formula_box_text(window.formula);
    remember_formula(window.formula.history, formula);
    const EvaluationOutcome outcome = evaluate_expression(
        formula, evaluation_options(window.options), window.state, window.files);
    apply_outcome(window, outcome);
    tell_screen_reader(window, spoken_outcome(window, outcome));
    // The evaluation has just read the files: a change made meanwhile reaches the pickers.
    follow_working_files(window);
}

void apply_outcome(MainWindow& window, const EvaluationOutcome& outcome) {
    if (outcome.marks) apply_error_marks(window.formula.marks, *outcome.marks);
    show_result(window.result.line, outcome.result_line, outcome.colour);
    apply_button_change(window.result.copy, outcome.copy_button);
    for (QPushButton* button : window.memory.save_buttons)
        apply_button_change(button, outcome.memo_buttons);
    if (outcome.refresh_insert_button) update_insert_button_state(window);
}

// The editing buttons give the box the keyboard before they change its text, so that a
// screen reader hears the return to the box and then the new formula.
void reuse_result(MainWindow& window) {
    give_formula_the_keyboard(window.formula);
    const QString formula = formula_box_text(window.formula).trimmed();
    if (formula.isEmpty())
        report_failure(window, messages::empty_formula);
    else
        replace_formula(window.formula, u'(' + formula + u')');
}

void insert_last_result(MainWindow& window) {
    give_formula_the_keyboard(window.formula);
    if (window.state.last_valid_result) {
        if (Expected<QString> text = canonical_text(*window.state.last_valid_result))
            insert_in_formula(window.formula, *text);
    }
}

void clear_formula(MainWindow& window) {
    give_formula_the_keyboard(window.formula);
    replace_formula(window.formula, QString());
    empty_result(window.result.line);
    window.result.copy->setEnabled(false);
}

void clear_formula_by_key(MainWindow& window) {
    clear_formula(window);
    tell_screen_reader(window, window_texts::spoken::formula_cleared);
}

}  // namespace velmora
