#pragma once

#include "engine/outcome.h"
#include "window/formula_box.h"

#include <QString>

#include <functional>

class QDir;
class QPlainTextEdit;

namespace velmora {

struct EngineState;
struct FormulaBox;
struct FormulaHistory;
struct MemoryArea;
struct ResultArea;
struct WindowContext;

// What the history changes beside itself: the formula box it fills, and the result line,
// "Copier le résultat" and M1 to M5, which a formula put in the box leaves as typing does.
struct HistoryNeighbours {
    FormulaBox& formula;
    ResultArea& result;
    MemoryArea& memory;
};

// Ctrl+H, or "Historique…" in the formula box's context menu: the list "Historique" over
// the window, newest first, this run's calculations and the log's as it is now, with a
// search that filters as the user types. Enter puts the chosen formula in the box,
// Alt+Enter inserts its result at the box's cursor, Escape closes; the keyboard then goes
// back to the formula box. The window's controls stay where they are.
void open_history(const HistoryNeighbours& neighbours, WindowContext& context);

// The log's calculations in `history` as the log now is, read again only when it changed:
// when the history opens, and when Ctrl+Up starts a walk. A log that cannot be read leaves
// only this run's formulas.
void follow_log(FormulaHistory& history, const QDir& directory);

// After an evaluation of `formula` (the box's text): remembered with its calculation when
// it gave a result, and whether that went to the log (`logging`).
void remember_evaluation(FormulaHistory& history, const QString& formula,
                         const EvaluationOutcome& outcome, const EngineState& state, bool logging);

// The entry "Historique…" (Ctrl+H) of the formula box's context menu, which calls `open`.
FormulaMenuEntry history_menu_entry(std::function<void()> open);

}  // namespace velmora
