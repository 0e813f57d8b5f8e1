#include "window/formula_marks.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace velmora {
namespace {

// The UTF-16 index of the character that `code_points` Unicode characters into `line`
// starts at, or the line's length when it has fewer characters.
qsizetype utf16_index(QStringView line, qsizetype code_points) {
    qsizetype index = 0;
    for (qsizetype counted = 0; counted < code_points && index < line.size(); ++counted) {
        const bool pair = line[index].isHighSurrogate() && index + 1 < line.size() &&
                          line[index + 1].isLowSurrogate();
        index += pair ? 2 : 1;
    }
    return index;
}

MarkedRun make_run(QTextDocument* document, int start, int end) {
    MarkedRun run{QTextCursor(document), QTextCursor(document)};
    run.start.setPosition(start);
    run.end.setPosition(end);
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

// Text inserted inside a run is not one of its characters: the run is split around it.
// Runs whose characters were all deleted are dropped.
void follow_change(FormulaMarks& marks, int position, int added) {
    std::vector<MarkedRun> kept;
    kept.reserve(marks.runs.size());
    QTextDocument* document = marks.box->document();
    for (MarkedRun& run : marks.runs) {
        const int start = run.start.position();
        const int end = run.end.position();
        if (start >= end) continue;
        if (added > 0 && start < position && position + added <= end) {
            kept.push_back(make_run(document, start, position));
            if (position + added < end) kept.push_back(make_run(document, position + added, end));
            continue;
        }
        kept.push_back(std::move(run));
    }
    marks.runs = std::move(kept);
    show_runs(marks);
}

}  // namespace

QTextCharFormat error_mark_style() {
    QTextCharFormat style;
    style.setBackground(Qt::yellow);
    style.setForeground(Qt::red);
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
    const QString line = marks.box->document()->firstBlock().text();
    std::vector<std::pair<qsizetype, qsizetype>> spans;
    spans.reserve(ranges.size());
    for (const ErrorMark& mark : ranges) {
        if (mark.start < 0 || mark.end <= mark.start) continue;
        const qsizetype start = utf16_index(line, mark.start);
        const qsizetype end = utf16_index(line, mark.end);
        if (start < end) spans.emplace_back(start, end);
    }
    std::ranges::sort(spans);
    QTextDocument* document = marks.box->document();
    for (qsizetype i = 0; i < static_cast<qsizetype>(spans.size());) {
        // Overlapping and touching ranges form one run.
        const qsizetype start = spans[i].first;
        qsizetype end = spans[i].second;
        for (++i; i < static_cast<qsizetype>(spans.size()) && spans[i].first <= end; ++i)
            end = std::max(end, spans[i].second);
        marks.runs.push_back(make_run(document, static_cast<int>(start), static_cast<int>(end)));
    }
    show_runs(marks);
}

void remove_error_marks(FormulaMarks& marks) {
    marks.runs.clear();
    show_runs(marks);
}

std::vector<std::pair<int, int>> marked_positions(const FormulaMarks& marks) {
    std::vector<std::pair<int, int>> positions;
    for (const MarkedRun& run : marks.runs)
        if (run.start.position() < run.end.position())
            positions.emplace_back(run.start.position(), run.end.position());
    return positions;
}

}  // namespace velmora
