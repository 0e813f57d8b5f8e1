/*
 * Makes a label in the window act as a link: an event hook on it turns a left click or an
 * activating key into a request to the desktop launcher, which answers through a callback. Only a
 * failed opening is reported, in the result line; the formula box takes the keyboard back whatever
 * the answer.
 */
#include "window/information_link.h"

#include "window/accessible_roles.h"
#include "window/event_hook.h"
#include "window/formula_box.h"
#include "window/program_colours.h"
#include "window/result_line.h"
#include "window/spoken.h"
#include "window/window_context.h"
#include "window/window_texts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

namespace velmora {
namespace {

void open_link(FormulaBox& formula, ResultLine& result_line, WindowContext& context) {
    // The answer may come after the window is gone: it then has nowhere to be shown.
    const QPointer<QWidget> root = context.window;
    context.launchers.open_url(
        window_texts::information_page(), [&result_line, &context, root](bool opened) {
            // `root` is tested before the references are used: MainWindow destroys its widgets
            // before its areas and context, so a living window means both still exist.
            if (!opened && root)
                report_failure(result_line, context, window_texts::browser_not_started);
        });
    give_formula_the_keyboard(formula);
}

// The type is checked before each cast, as only then is the event of that class. Modifiers are not
// looked at: Shift+Enter counts as Enter.
bool is_pressing(const QEvent& event) {
    if (event.type() == QEvent::MouseButtonPress)
        return static_cast<const QMouseEvent&>(event).button() == Qt::LeftButton;
    if (event.type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent&>(event).key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

}  // namespace

QLabel* create_information_link(FormulaBox& formula, ResultLine& result_line,
                                WindowContext& context) {
    QWidget* root = context.window;
    auto* link = new QLabel(root);
    read_as_link(link);
    link->setText(window_texts::information_link);
    link->setAccessibleName(window_texts::information_link);
    link->setTextFormat(Qt::PlainText);
    link->setToolTip(window_texts::tips::information_link);
    // Reached with Tab and opened with Enter, Return or Space; a dotted frame shows the focus.
    link->setFocusPolicy(Qt::TabFocus);
    // The single arg() fills both %1, so text and focus frame share one colour. The transparent
    // border keeps the dotted one's room, so the text does not shift on focus.
    style_from_palette(link, root, [](const QPalette& palette) {
        return QStringLiteral(
                   "QLabel { color: %1; border: 1px solid transparent; }"
                   "QLabel:focus { border: 1px dotted %1; }")
            .arg(program_colours(palette).link.name());
    });
    link->setCursor(Qt::PointingHandCursor);
    watch_events(link, [&formula, &result_line, &context](QEvent& event) {
        if (is_pressing(event)) open_link(formula, result_line, context);
    });
    return link;
}

// The accessible name stays the one-line text. The caller must redo the layout afterwards, as
// fit_to_screen does.
void put_link_on_two_lines(QLabel* link) {
    link->setText(window_texts::information_link_on_two_lines);
}

}  // namespace velmora
