#include "window/formula_buttons.h"

#include "engine/messages.h"
#include "engine/number_text.h"
#include "window/main_window.h"
#include "window/pickers.h"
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
    const QString formula = formula_box_text(window.formula);
    remember_formula(window.formula.history, formula);
    apply_outcome(window, evaluate_expression(formula, evaluation_options(window.options),
                                              window.state, window.files));
    // The evaluation has just read the files: a change made meanwhile reaches the pickers.
    follow_working_files(window);
    give_formula_the_keyboard(window.formula);
}

void apply_outcome(MainWindow& window, const EvaluationOutcome& outcome) {
    if (outcome.marks) apply_error_marks(window.formula.marks, *outcome.marks);
    show_result(window.result.line, outcome.result_line, outcome.colour);
    apply_button_change(window.result.copy, outcome.copy_button);
    for (QPushButton* button : window.memory.save_buttons)
        apply_button_change(button, outcome.memo_buttons);
    if (outcome.refresh_insert_button) update_insert_button_state(window);
}

void reuse_result(MainWindow& window) {
    const QString formula = formula_box_text(window.formula).trimmed();
    if (formula.isEmpty())
        show_result(window.result.line, messages::empty_formula, Colour::red);
    else
        replace_formula(window.formula, u'(' + formula + u')');
    give_formula_the_keyboard(window.formula);
}

void insert_last_result(MainWindow& window) {
    if (window.state.last_valid_result) {
        if (Expected<QString> text = canonical_text(*window.state.last_valid_result))
            insert_in_formula(window.formula, *text);
    }
    give_formula_the_keyboard(window.formula);
}

void clear_formula(MainWindow& window) {
    replace_formula(window.formula, QString());
    empty_result(window.result.line);
    window.result.copy->setEnabled(false);
    give_formula_the_keyboard(window.formula);
}

}  // namespace velmora
