/*
 * Hands non-empty texts to the window's announcer; a failure is first shown on the result line.
 */
#include "window/spoken.h"

#include "window/main_window.h"

namespace velmora {

void tell_screen_reader(MainWindow& window, const QString& text) {
    if (!text.isEmpty()) window.announcer(*window.root, text);
}

void report_failure(MainWindow& window, const QString& sentence) {
    show_failure(window.result.line, sentence);
    // Told again even when the line already shows this sentence and stays unchanged.
    tell_screen_reader(window, sentence);
}

}  // namespace velmora
