#include "window/result_line.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

constexpr int border_width = 2;
constexpr int vertical_padding = 5;
// Inner padding left and right: the line is at least this much wider than its text would
// need, within the window's width.
constexpr int horizontal_padding = 320;
constexpr int most_lines_shown = 6;

QString style_sheet(Colour colour) {
    return QStringLiteral(
               "QTextEdit { border: %1px solid palette(window-text); padding: %2px 0px; "
               "background: palette(window); color: %3; }")
        .arg(border_width)
        .arg(vertical_padding)
        .arg(colour == Colour::red ? QStringLiteral("red") : QStringLiteral("black"));
}

// As high as its wrapped text, between one line and most_lines_shown lines.
void fit_height(QTextEdit* view, qreal document_height) {
    const int line_height = view->fontMetrics().lineSpacing();
    const qreal margins = 2 * view->document()->documentMargin();
    const int text_height = std::clamp(static_cast<int>(std::ceil(document_height)),
                                       line_height + static_cast<int>(margins),
                                       line_height * most_lines_shown + static_cast<int>(margins));
    view->setFixedHeight(text_height + 2 * (border_width + vertical_padding));
}

}  // namespace

ResultLine create_result_line(QWidget* parent) {
    ResultLine line;
    line.view = new QTextEdit(parent);
    QTextEdit* view = line.view;
    view->setReadOnly(true);
    view->setAcceptRichText(false);
    view->setUndoRedoEnabled(false);
    view->setFocusPolicy(Qt::ClickFocus);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setLineWrapMode(QTextEdit::WidgetWidth);
    view->document()->setDocumentMargin(2);
    QTextOption option = view->document()->defaultTextOption();
    option.setAlignment(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    view->document()->setDefaultTextOption(option);
    view->setStyleSheet(style_sheet(line.colour));
    view->setMinimumWidth(2 * horizontal_padding + 2 * border_width);
    view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QObject::connect(view->document()->documentLayout(),
                     &QAbstractTextDocumentLayout::documentSizeChanged, view,
                     [view](const QSizeF& size) { fit_height(view, size.height()); });
    fit_height(view, 0);
    return line;
}

void show_result(ResultLine& line, const QString& text, Colour colour) {
    if (colour != line.colour) {
        line.colour = colour;
        line.view->setStyleSheet(style_sheet(colour));
    }
    line.text = text;
    line.view->setPlainText(text);
}

void empty_result(ResultLine& line) {
    show_result(line, QString(), line.colour);
}

}  // namespace velmora
