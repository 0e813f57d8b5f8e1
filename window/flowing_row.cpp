#include "window/flowing_row.h"

#include "window/event_hook.h"

#include <QGridLayout>
#include <QResizeEvent>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace velmora {
namespace {

struct Row {
    QGridLayout* grid = nullptr;
    std::vector<QWidget*> controls;
    int spacing = 0;
    int columns = 0;
};

// Columns 1 to `columns` hold the controls; the empty columns 0 and columns + 1 share what
// is left on both sides.
int width_for(const Row& row, int columns) {
    int width = 2 * row.spacing + (columns - 1) * row.spacing;
    for (int column = 0; column < columns; ++column) {
        int widest = 0;
        for (std::size_t i = static_cast<std::size_t>(column); i < row.controls.size();
             i += static_cast<std::size_t>(columns))
            widest = std::max(widest, row.controls[i]->sizeHint().width());
        width += widest;
    }
    return width;
}

void arrange(Row& row, int columns) {
    if (columns == row.columns) return;
    for (QWidget* control : row.controls) row.grid->removeWidget(control);
    for (int column = 0; column <= static_cast<int>(row.controls.size()) + 1; ++column)
        row.grid->setColumnStretch(column, 0);
    for (std::size_t i = 0; i < row.controls.size(); ++i) {
        const int at = static_cast<int>(i);
        row.grid->addWidget(row.controls[i], at / columns, 1 + at % columns, Qt::AlignCenter);
    }
    row.grid->setColumnStretch(0, 1);
    row.grid->setColumnStretch(columns + 1, 1);
    row.columns = columns;
}

// All side by side, else in two rows (the first one fuller), else one under the other.
void fit_width(Row& row, int width) {
    const int count = static_cast<int>(row.controls.size());
    for (int columns : {count, (count + 1) / 2}) {
        if (width_for(row, columns) <= width) {
            arrange(row, columns);
            return;
        }
    }
    arrange(row, 1);
}

}  // namespace

QWidget* make_flowing_row(const std::vector<QWidget*>& controls, int spacing, int margin,
                          QWidget* parent) {
    auto* frame = new QWidget(parent);
    auto row = std::make_shared<Row>();
    row->grid = new QGridLayout(frame);
    row->grid->setContentsMargins(0, margin, 0, margin);
    row->grid->setHorizontalSpacing(spacing);
    row->grid->setVerticalSpacing(spacing);
    row->controls = controls;
    row->spacing = spacing;
    for (QWidget* control : controls) control->setParent(frame);
    arrange(*row, static_cast<int>(controls.size()));
    int narrowest = 0;
    for (QWidget* control : controls) narrowest = std::max(narrowest, control->sizeHint().width());
    frame->setMinimumWidth(narrowest + 2 * spacing);
    frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Arranged when the window is resized, before its layout places the rows, so that the
    // layout sees the new arrangement at once. The row's width comes from the window, never
    // from the arrangement, so that a new arrangement cannot call for another one.
    watch_events(parent, [parent, row](QEvent& event) {
        if (event.type() != QEvent::Resize) return;
        QLayout* layout = parent->layout();
        const QMargins margins = layout ? layout->contentsMargins() : QMargins();
        const int width =
            static_cast<QResizeEvent&>(event).size().width() - margins.left() - margins.right();
        fit_width(*row, width);
    });
    return frame;
}

}  // namespace velmora
