/*
 * Shows error marks over the first line of the formula box and keeps them on the right characters
 * while the user edits. apply_error_marks turns character ranges into runs held by pairs of
 * cursors, which Qt moves with each edit; follow_change then repairs what the cursors cannot
 * express, and show_runs hands the result to the box as extra selections. follow_formula_marks
 * must come first, since it sets the box that applying and removing marks use.
 */
#include "window/formula_marks.h"

#include "engine/characters.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace velmora {
namespace {

MarkedRun make_run(QTextDocument* document, int start, int end) {
    MarkedRun run{QTextCursor(document), QTextCursor(document)};
    run.start.setPosition(start);
    run.end.setPosition(end);
    // Without this the end would move along with text typed right after the run and take it in.
    run.end.setKeepPositionOnInsert(true);
    return run;
}

void show_runs(FormulaMarks& marks) {
    QList<QTextEdit::ExtraSelection> selections;
    selections.reserve(static_cast<qsizetype>(marks.runs.size()));
    for (const MarkedRun& run : marks.runs) {
        if (run.start.position() >= run.end.position()) continue;
        QTextCursor range = run.start;
        range.setPosition(run.end.position(), QTextCursor::KeepAnchor);
        selections.append({range, marks.style});
    }
    marks.box->setExtraSelections(selections);
}

// Deletions shrink the runs and their shown selections alike. An insertion matters only
// when it falls inside a run, which is then split around it, or at a run's end, where the
// shown selection would otherwise grow over the new text.
void follow_change(FormulaMarks& marks, int position, int added) {
    if (added <= 0) return;
    // The cursors have already moved: a run that began at the insertion now starts after it, so
    // only the run before `after` can hold the new text. The search needs the runs in document
    // order.
    auto after = std::ranges::partition_point(
        marks.runs, [position](const MarkedRun& run) { return run.start.position() < position; });
    if (after == marks.runs.begin()) return;
    MarkedRun& touched = *std::prev(after);
    const int end = touched.end.position();
    if (position > end) return;
    // Three characters typed at 4 inside [2, 6) make the cursors read [2, 9), which becomes [2, 4)
    // and [7, 9).
    if (position + added <= end) {
        const int start = touched.start.position();
        QTextDocument* document = marks.box->document();
        touched = make_run(document, start, position);
        // The insertion may move the vector's elements, so `touched` and `after` must not be used
        // past it.
        marks.runs.insert(after, make_run(document, position + added, end));
    }
    std::erase_if(marks.runs,
                  [](const MarkedRun& run) { return run.start.position() >= run.end.position(); });
    show_runs(marks);
}

}  // namespace

QTextCharFormat error_mark_style(const ProgramColours& colours) {
    QTextCharFormat style;
    style.setBackground(colours.mark_background);
    style.setForeground(colours.mark_text);
    return style;
}

void follow_formula_marks(FormulaMarks& marks, QPlainTextEdit* box, QTextCharFormat style) {
    marks.box = box;
    marks.style = std::move(style);
    QObject::connect(box->document(), &QTextDocument::contentsChange, box,
                     [&marks](int position, int, int added) {
                         if (!marks.runs.empty()) follow_change(marks, position, added);
                     });
}

void apply_error_marks(FormulaMarks& marks, const std::vector<ErrorMark>& ranges) {
    marks.runs.clear();
    std::vector<ErrorMark> spans;
    spans.reserve(ranges.size());
    for (const ErrorMark& mark : ranges)
        if (mark.start >= 0 && mark.start < mark.end) spans.push_back(mark);
    QTextDocument* document = marks.box->document();
    // The first line ends at the first paragraph end or at a Shift+Enter line separator.
    QString line = document->firstBlock().text();
    if (const qsizetype separator = line.indexOf(QChar::LineSeparator); separator >= 0)
        line.truncate(separator);
    IndexCounter indices{.text = line};
    // Overlapping and touching ranges form one run.
    for (const ErrorMark& run : merged_ranges(std::move(spans))) {
        // The first paragraph starts at document position 0, so indexes in its line serve as
        // positions too.
        const qsizetype first = indices.index_of(run.start);
        const qsizetype last = indices.index_of(run.end);
        if (first < last)
            marks.runs.push_back(
                make_run(document, static_cast<int>(first), static_cast<int>(last)));
    }
    show_runs(marks);
}

void remove_error_marks(FormulaMarks& marks) {
    marks.runs.clear();
    show_runs(marks);
}

std::vector<std::pair<int, int>> marked_positions(const FormulaMarks& marks) {
    std::vector<std::pair<int, int>> positions;
    // A run whose characters were all deleted may still be in the list, since deletions do not
    // tidy it.
    for (const MarkedRun& run : marks.runs)
        if (run.start.position() < run.end.position())
            positions.emplace_back(run.start.position(), run.end.position());
    return positions;
}

}  // namespace velmora
