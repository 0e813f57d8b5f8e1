#pragma once

#include "engine/outcome.h"

#include <functional>

class QPushButton;
class QWidget;

namespace velmora {

struct FormulaBox;
struct ResultArea;
struct WindowContext;

// The row under the options: evaluate the formula, or change it.
struct FormulaButtons {
    QPushButton* evaluate = nullptr;
    QPushButton* reuse = nullptr;
    QPushButton* insert_result = nullptr;  // enabled once there is a last valid result
    QPushButton* clear = nullptr;
};

// Makes the four buttons in the context's window and returns their row; "Evaluer" runs
// `evaluate`, the others change the formula box.
QWidget* create_formula_buttons(FormulaButtons& buttons, std::function<void()> evaluate,
                                FormulaBox& formula, ResultArea& result, WindowContext& context);

// "Insérer le dernier résultat" enabled as an evaluation's outcome asks.
void follow_outcome(FormulaButtons& buttons, const EvaluationOutcome& outcome,
                    const WindowContext& context);

// "Réutiliser le résultat()": the formula put between brackets.
void reuse_result(FormulaBox& formula, ResultArea& result, WindowContext& context);

// "Insérer le dernier résultat" at the formula box's cursor.
void insert_last_result(FormulaBox& formula, const WindowContext& context);

// "RAZ formule": the formula and the result line emptied.
void clear_formula(FormulaBox& formula, ResultArea& result);

// Escape in the formula box: what "RAZ formule" does, told to the screen reader, which
// hears no return to the box since the keyboard never left it.
void clear_formula_by_key(FormulaBox& formula, ResultArea& result, WindowContext& context);

}  // namespace velmora
