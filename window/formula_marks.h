#pragma once

#include "engine/outcome.h"
#include "window/program_colours.h"

#include <QTextCharFormat>
#include <QTextCursor>

#include <utility>
#include <vector>

class QPlainTextEdit;

namespace velmora {

// A run of consecutive marked characters, followed through the user's edits by two
// cursors: text typed at either edge stays outside the run, deleting its characters
// shrinks it, and text typed inside splits it.
struct MarkedRun {
    QTextCursor start;  // moves on when text is inserted at its position
    QTextCursor end;    // stays when text is inserted at its position
};

// The marks of the formula box, shown in the style `error` over its text. They live
// outside the document, so typing, pasting and undoing never spread or restore them.
struct FormulaMarks {
    QPlainTextEdit* box = nullptr;
    QTextCharFormat style;
    std::vector<MarkedRun> runs;  // in document order, never overlapping
};

// Yellow background, red characters, as `colours` gives them.
QTextCharFormat error_mark_style(const ProgramColours& colours);

// Follows the edits of `box` from now on; `marks` must outlive the box's document.
void follow_formula_marks(FormulaMarks& marks, QPlainTextEdit* box, QTextCharFormat style);

// Removes every mark, then marks each range of the box's first line (up to its first line
// break). Offsets count Unicode characters of that line; ranges are cut at its end.
//   first line "a😀(b", range [2, 3) marks the "(" at UTF-16 positions [3, 4)
void apply_error_marks(FormulaMarks& marks, const std::vector<ErrorMark>& ranges);

void remove_error_marks(FormulaMarks& marks);

// The marked runs as [start, end) UTF-16 positions of the document.
std::vector<std::pair<int, int>> marked_positions(const FormulaMarks& marks);

}  // namespace velmora
