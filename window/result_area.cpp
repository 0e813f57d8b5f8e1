/*
 * Keeps the result line and its copy button in step. create_result_area must run first, since the
 * other functions use the view and the button it makes. Evaluations arrive through show_outcome
 * and formula edits through clear_result_on_change, while show_result_again writes the number
 * stored in the context's state anew without evaluating. copy_result reads the line's text, not
 * the stored number.
 */
#include "window/result_area.h"

#include "engine/display.h"
#include "window/formula_box.h"
#include "window/memory_area.h"
#include "window/option_boxes.h"
#include "window/spoken.h"
#include "window/window_context.h"
#include "window/window_controls.h"
#include "window/window_texts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QTextEdit>

namespace velmora {

void create_result_area(ResultArea& result, FormulaBox& formula, WindowContext& context) {
    QWidget* root = context.window;
    create_result_line(result.line, root);
    result.line.view->setAccessibleName(window_texts::result_line);
    result.copy = make_button(window_texts::copy_result, window_texts::tips::copy_result, root);
    result.copy->setEnabled(false);
    // The slot holds references, so all three objects must live as long as the connection, which
    // ends with the window.
    QObject::connect(result.copy, &QPushButton::clicked, root,
                     [&result, &formula, &context] { copy_result(result, formula, context); });
}

void show_outcome(ResultArea& result, const EvaluationOutcome& outcome) {
    show_result(result.line, outcome.result_line, outcome.colour);
    if (outcome.copy_button != ButtonChange::leave)
        result.copy->setEnabled(outcome.copy_button == ButtonChange::enable);
}

void empty_result_area(ResultArea& result) {
    empty_result(result.line);
    result.copy->setEnabled(false);
}

void clear_result_on_change(ResultArea& result, MemoryArea& memory) {
    empty_result_area(result);
    forbid_saving(memory);
}

void show_result_again(ResultArea& result, const OptionBoxes& options, WindowContext& context) {
    if (!context.state.result_stored) return;
    // A stored result that cannot be written as text leaves the line as it was, with nothing told.
    if (Expected<QString> shown =
            result_line_text(*context.state.result_stored, display_settings(options))) {
        show_result(result.line, *shown, result.line.colour);
        tell_screen_reader(context, *shown);
    }
}

void copy_result(ResultArea& result, FormulaBox& formula, WindowContext& context) {
    give_formula_the_keyboard(formula);
    std::optional<QString> text = clipboard_text(result.line.text);
    // Ctrl+C gets here even with the button disabled, so its state is tested as well as the text.
    if (!result.copy->isEnabled() || !text) {
        // Said, so that a later paste does not bring back an older value unawares.
        tell_screen_reader(context, window_texts::spoken::nothing_to_copy);
        return;
    }
    QGuiApplication::clipboard()->setText(*text);
    tell_screen_reader(context, window_texts::spoken::copied(*text));
}

}  // namespace velmora
