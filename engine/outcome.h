#pragma once

#include "engine/characters.h"
#include "engine/failure.h"

#include <QString>

#include <optional>
#include <vector>

namespace velmora {

// A character range [start, end) on the first line of the formula box, counted in
// Unicode characters.
using ErrorMark = CharacterRange;

// How the result line draws its text: a result in the palette's own text colour (black on a
// light palette, white on a dark one), a failure in red.
enum class Colour { plain_text, red };
enum class ButtonChange { leave, enable, disable };

// Everything one run of evaluate_expression asks the window to change.
struct EvaluationOutcome {
    QString result_line;
    Colour colour = Colour::red;
    ButtonChange copy_button = ButtonChange::leave;
    ButtonChange memo_buttons = ButtonChange::leave;
    // nullopt: existing marks stay; otherwise they are all removed and these are added.
    std::optional<std::vector<ErrorMark>> marks;
    bool refresh_insert_button = false;
    // Kind of the innermost failure, nullopt when the run ended in a result.
    std::optional<FailureKind> failure_kind;
    friend bool operator==(const EvaluationOutcome&, const EvaluationOutcome&) = default;
};

}  // namespace velmora
