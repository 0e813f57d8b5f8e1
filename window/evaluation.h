#pragma once

#include "engine/outcome.h"

namespace velmora {

struct FormulaBox;
struct FormulaButtons;
struct MemoryArea;
struct OptionBoxes;
struct Pickers;
struct ResultArea;
struct WindowContext;

// What one evaluation reads and changes: the formula and the options it reads, and the areas
// whose state its outcome decides.
struct EvaluationAreas {
    FormulaBox& formula;
    const OptionBoxes& options;
    FormulaButtons& buttons;
    ResultArea& result;
    MemoryArea& memory;
    Pickers& pickers;
};

// "Evaluer" and Ctrl+Enter: the formula evaluated with the options as they are, the outcome
// shown and told, the formula remembered for Ctrl+Up.
void evaluate_formula(const EvaluationAreas& areas, WindowContext& context);

// Each area as an evaluation's outcome asks: the formula box's marks, the result line and
// its copy button, M1 to M5, "Insérer le dernier résultat".
void apply_outcome(const EvaluationAreas& areas, const EvaluationOutcome& outcome,
                   const WindowContext& context);

}  // namespace velmora
