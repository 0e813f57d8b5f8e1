#include "window/result_line.h"

#include "window/focus_frame.h"
#include "window/program_colours.h"

#include <QTextDocument>
#include <QTextEdit>

namespace velmora {
namespace {

constexpr int border_width = focus_frame_width;
constexpr int vertical_padding = 5;
// The line's height, in lines of text, whatever it shows: a longer text scrolls inside it,
// so that nothing below the line ever moves.
constexpr int lines_shown = 2;

QString style_sheet(Colour colour, const QPalette& palette) {
    return QStringLiteral(
               "QTextEdit { border: %1px solid palette(window-text); padding: %2px 0px; "
               "background: palette(window); color: %3; }"
               "QTextEdit:focus { border-color: %4; }")
        .arg(border_width)
        .arg(vertical_padding)
        .arg(colour == Colour::red ? program_colours(palette).failure.name()
                                   : QStringLiteral("palette(window-text)"),
             focus_frame_colour(palette).name());
}

void fix_height(QTextEdit* view) {
    const int margins = 2 * static_cast<int>(view->document()->documentMargin());
    view->setFixedHeight(lines_shown * view->fontMetrics().lineSpacing() + margins +
                         2 * (border_width + vertical_padding));
}

}  // namespace

void create_result_line(ResultLine& line, QWidget* parent) {
    line.view = new QTextEdit(parent);
    QTextEdit* view = line.view;
    view->setReadOnly(true);
    view->setAcceptRichText(false);
    view->setUndoRedoEnabled(false);
    // Reached with Tab as well, so that it can be read again; its text can be selected and
    // walked through from the keyboard, never changed.
    view->setFocusPolicy(Qt::StrongFocus);
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setLineWrapMode(QTextEdit::WidgetWidth);
    view->document()->setDocumentMargin(2);
    QTextOption option = view->document()->defaultTextOption();
    option.setAlignment(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    view->document()->setDefaultTextOption(option);
    style_from_palette(view, parent, [&line](const QPalette& palette) {
        return style_sheet(line.colour, palette);
    });
    // As wide as the window allows.
    view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    fix_height(view);
}

void show_result(ResultLine& line, const QString& text, Colour colour) {
    // Each change is told to screen readers as text removed and inserted; a line that stays
    // as it is tells them nothing.
    if (text == line.text && colour == line.colour) return;
    if (colour != line.colour) {
        line.colour = colour;
        line.view->setStyleSheet(style_sheet(colour, line.view->parentWidget()->palette()));
    }
    line.text = text;
    line.view->setPlainText(text);
    // The start of a long text is what shows.
    line.view->moveCursor(QTextCursor::Start);
}

void show_failure(ResultLine& line, const QString& sentence) {
    show_result(line, sentence, Colour::red);
}

void empty_result(ResultLine& line) {
    show_result(line, QString(), line.colour);
}

}  // namespace velmora
