#include "window/result_area.h"

#include "engine/display.h"
#include "window/main_window.h"
#include "window/memory_area.h"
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
            result_line_text(*window.state.result_stored, display_settings(window.options)))
        show_result(window.result.line, *shown, window.result.line.colour);
}

void copy_result(MainWindow& window) {
    if (std::optional<QString> text = clipboard_text(window.result.line.text))
        QGuiApplication::clipboard()->setText(*text);
    give_formula_the_keyboard(window.formula);
}

void copy_result_when_enabled(MainWindow& window) {
    if (window.result.copy->isEnabled()) copy_result(window);
}

}  // namespace velmora
