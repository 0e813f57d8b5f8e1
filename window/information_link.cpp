/*
 * Builds a label that acts as a link: a left click or an activating key asks the window's
 * launchers to open the information page, and the keyboard goes back to the formula box. The
 * launcher's answer arrives through a callback, which reports only a failure.
 */
#include "window/information_link.h"

#include "window/accessible_roles.h"
#include "window/event_hook.h"
#include "window/main_window.h"
#include "window/program_colours.h"
#include "window/spoken.h"
#include "window/window_texts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

namespace velmora {
namespace {

void open_link(MainWindow& window) {
    // The answer may come after the window is gone: it then has nowhere to be shown.
    const QPointer<QWidget> root = window.root.get();
    // The callback holds `window` by plain reference, so `root` is tested before it is used:
    // `MainWindow` destroys its root first, which turns the guarded pointer null.
    window.launchers.open_url(window_texts::information_page(), [&window, root](bool opened) {
        if (!opened && root) report_failure(window, window_texts::browser_not_started);
    });
    give_formula_the_keyboard(window.formula);
}

bool is_pressing(const QEvent& event) {
    // The event type is checked before each cast, as only then is the cast valid.
    if (event.type() == QEvent::MouseButtonPress)
        return static_cast<const QMouseEvent&>(event).button() == Qt::LeftButton;
    if (event.type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent&>(event).key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

}  // namespace

QLabel* create_information_link(MainWindow& window) {
    QWidget* root = window.root.get();
    auto* link = new QLabel(root);
    read_as_link(link);
    link->setText(window_texts::information_link);
    link->setAccessibleName(window_texts::information_link);
    link->setTextFormat(Qt::PlainText);
    link->setToolTip(window_texts::tips::information_link);
    // Reached with Tab and opened with Enter, Return or Space; a dotted frame shows the focus.
    link->setFocusPolicy(Qt::TabFocus);
    // The transparent border takes the same pixel as the dotted one, so the text does not shift
    // when the focus comes or goes. The single `arg` call fills both `%1`.
    link->setStyleSheet(QStringLiteral("QLabel { color: %1; border: 1px solid transparent; }"
                                       "QLabel:focus { border: 1px dotted %1; }")
                            .arg(program_colours(root->palette()).link.name()));
    link->setCursor(Qt::PointingHandCursor);
    watch_events(link, [&window](QEvent& event) {
        if (is_pressing(event)) open_link(window);
    });
    return link;
}

void put_link_on_two_lines(QLabel* link) {
    // Only the shown text changes; the accessible name keeps its one-line form.
    link->setText(window_texts::information_link_on_two_lines);
}

}  // namespace velmora
