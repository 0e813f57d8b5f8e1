#pragma once

namespace velmora {

struct FormulaBox;
struct MemoryArea;
struct ResultArea;
struct WindowContext;

// Ctrl+L in the formula box: how the last evaluation read the formula the box holds, shown
// on the result line and told: "Lecture : 100+0.2" for 100+20%, the text it computed after its
// rewrites and substitutions, each call replaced by its value. "Copier le résultat" and M1 to
// M5 are disabled, as after a failure, until an evaluation shows a result again. When the box
// holds another formula than the one evaluated, or the evaluation stopped before computing,
// a sentence says so instead.
void show_formula_reading(const FormulaBox& formula, ResultArea& result, MemoryArea& memory,
                          WindowContext& context);

}  // namespace velmora
