#pragma once

#include <QString>

#include <cstddef>
#include <deque>
#include <optional>

namespace velmora {

// The formulas evaluated during this run, oldest first, for walking back and forth in the
// formula box. No two neighbours are equal; the oldest go once there are too many, or too
// many characters.
struct FormulaHistory {
    std::deque<QString> formulas;
    // Where the walk stands: an index of `formulas`, or formulas.size() when not walking.
    std::size_t position = 0;
    // The box's text when the walk began, given back when the walk returns past the newest.
    QString draft;
};

inline constexpr std::size_t most_formulas_remembered = 200;
// Long formulas go sooner: the newest one is kept whatever its length.
inline constexpr qsizetype most_characters_remembered = 1'000'000;

// Adds an evaluated formula (blank ones are not kept) and ends the walk.
void remember_formula(FormulaHistory& history, const QString& formula);

// The user changed the text: the next step back starts again from the newest formula.
void end_walk(FormulaHistory& history);

// The formula before the shown one, or nothing at the oldest. `shown` is the box's text,
// kept as the draft when the walk begins.
std::optional<QString> step_back(FormulaHistory& history, const QString& shown);

// The formula after the shown one, the draft past the newest, or nothing when not walking.
std::optional<QString> step_forward(FormulaHistory& history);

}  // namespace velmora
