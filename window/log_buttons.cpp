/*
 * Makes the two log buttons and carries out their actions; the caller places them in a row.
 * Viewing opens the log in the editor between two changes of the always-on-top state, and clearing
 * tells the outcome to the screen reader.
 */
#include "window/log_buttons.h"

#include "files/log_file.h"
#include "window/always_on_top.h"
#include "window/editor_launch.h"
#include "window/main_window.h"
#include "window/spoken.h"
#include "window/window_controls.h"
#include "window/window_texts.h"

#include <QPushButton>

namespace velmora {
namespace {

void view_log(MainWindow& window) {
    // The log is not created for the editor; the desktop would refuse a missing file anyway.
    if (!log_exists(window.directory)) {
        report_failure(window, window_texts::no_log_yet);
        give_formula_the_keyboard(window.formula);
        return;
    }
    // Lifted before the editor starts, so that the window does not cover it.
    set_always_on_top(*window.root, false);
    if (!open_in_editor(window, log_file_name))
        report_failure(window, window_texts::editor_not_started);
    // Runs whether or not the editor started, so a failed launch also gets the user's
    // always-on-top choice back.
    follow_stay_on_top_option(window);
    give_formula_the_keyboard(window.formula);
}

void clear_log_file(MainWindow& window) {
    // The keyboard moves first, so that the box's name is not read over the message that follows.
    give_formula_the_keyboard(window.formula);
    tell_screen_reader(window, clear_log(window.directory) ? window_texts::spoken::log_cleared
                                                           : window_texts::spoken::log_not_cleared);
}

}  // namespace

void create_log_buttons(MainWindow& window) {
    QWidget* root = window.root.get();
    window.log.clear = make_button(window_texts::clear_log, window_texts::tips::clear_log, root);
    window.log.view = make_button(window_texts::view_log, window_texts::tips::view_log, root);
    QObject::connect(window.log.clear, &QPushButton::clicked, root,
                     [&window] { clear_log_file(window); });
    QObject::connect(window.log.view, &QPushButton::clicked, root, [&window] { view_log(window); });
}

}  // namespace velmora
