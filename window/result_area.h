#pragma once

#include "engine/outcome.h"
#include "window/result_line.h"

class QPushButton;

namespace velmora {

struct FormulaBox;
struct MemoryArea;
struct OptionBoxes;
struct WindowContext;

// The result line and "Copier le résultat", enabled only while the line shows a result.
struct ResultArea {
    ResultLine line;
    QPushButton* copy = nullptr;
};

// Makes the line and the copy button in the context's window; the button gives the formula
// box the keyboard back.
void create_result_area(ResultArea& result, FormulaBox& formula, WindowContext& context);

// An evaluation's result line, and the copy button as the outcome asks.
void show_outcome(ResultArea& result, const EvaluationOutcome& outcome);

// Empties the line; the copy button goes with what it would copy.
void empty_result_area(ResultArea& result);

// The user changed the formula: the line is emptied, and neither the copy button nor M1 to
// M5 act on the result that was shown.
void clear_result_on_change(ResultArea& result, MemoryArea& memory);

// The stored result shown again as the display options now ask, in the line's colour;
// nothing before the first result.
void show_result_again(ResultArea& result, const OptionBoxes& options, WindowContext& context);

// "Copier le résultat", and Ctrl+C in the formula box without a selection: the shown result
// put on the clipboard; with no result shown (the button disabled), "Rien à copier" told and
// the clipboard left as it was.
void copy_result(ResultArea& result, FormulaBox& formula, WindowContext& context);

}  // namespace velmora
