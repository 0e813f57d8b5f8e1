/*
 * Ties the result line to its copy button and to the stored result. Showing again formats the
 * stored result anew, while copying starts from the text on the line. A formula change empties the
 * line and disables the copy and save buttons, but does not touch result_stored.
 */
#include "window/result_area.h"

#include "engine/display.h"
#include "window/main_window.h"
#include "window/memory_area.h"
#include "window/spoken.h"
#include "window/window_controls.h"
#include "window/window_texts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QTextEdit>

namespace velmora {

void create_result_area(MainWindow& window) {
    QWidget* root = window.root.get();
    ResultArea& result = window.result;
    result.line = create_result_line(root);
    result.line.view->setAccessibleName(window_texts::result_line);
    result.copy = make_button(window_texts::copy_result, window_texts::tips::copy_result, root);
    result.copy->setEnabled(false);
    QObject::connect(result.copy, &QPushButton::clicked, root, [&window] { copy_result(window); });
}

void clear_result_on_change(MainWindow& window) {
    empty_result(window.result.line);
    window.result.copy->setEnabled(false);
    enable_save_buttons(window.memory, false);
}

void show_result_again(MainWindow& window) {
    if (!window.state.result_stored) return;
    if (Expected<QString> shown =
            result_line_text(*window.state.result_stored, display_settings(window.options))) {
        // Passing the line's own colour back keeps it unchanged when only the format changes.
        show_result(window.result.line, *shown, window.result.line.colour);
        tell_screen_reader(window, *shown);
    }
}

void copy_result(MainWindow& window) {
    give_formula_the_keyboard(window.formula);
    // With no text to copy, the clipboard keeps its content and nothing is said.
    if (std::optional<QString> text = clipboard_text(window.result.line.text)) {
        QGuiApplication::clipboard()->setText(*text);
        tell_screen_reader(window, window_texts::spoken::copied(*text));
    }
}

void copy_result_when_enabled(MainWindow& window) {
    // A shortcut does not go through the button, so its disabled state has to be checked here.
    if (window.result.copy->isEnabled()) copy_result(window);
}

}  // namespace velmora
