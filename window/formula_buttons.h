#pragma once

#include "engine/outcome.h"

class QPushButton;
class QWidget;

namespace velmora {

struct MainWindow;

// The row under the options: evaluate the formula, or change it.
struct FormulaButtons {
    QPushButton* evaluate = nullptr;
    QPushButton* reuse = nullptr;
    QPushButton* insert_result = nullptr;  // enabled once there is a last valid result
    QPushButton* clear = nullptr;
};

// Makes the four buttons in the window's root and returns their row.
QWidget* create_formula_buttons(MainWindow& window);

// "Evaluer": the formula evaluated with the options as they are, the outcome shown, the
// formula remembered for Ctrl+Up.
void evaluate_formula(MainWindow& window);

// Everything an evaluation asks the window to change: marks, result line and buttons.
void apply_outcome(MainWindow& window, const EvaluationOutcome& outcome);

// "Réutiliser le résultat()": the formula put between brackets.
void reuse_result(MainWindow& window);

// "Insérer le dernier résultat" at the formula box's cursor.
void insert_last_result(MainWindow& window);

// "RAZ formule": the formula and the result line emptied.
void clear_formula(MainWindow& window);

// Escape in the formula box: what "RAZ formule" does, told to the screen reader, which
// hears no return to the box since the keyboard never left it.
void clear_formula_by_key(MainWindow& window);

}  // namespace velmora
