/*
 * Makes the check boxes and turns their states into the settings that showing and evaluating a
 * result take. The boxes themselves hold the state and are read at the moment of use, so no copy
 * has to be kept in step. The display and stay-on-top boxes act when toggled; logging has no
 * handler and counts from the next call of evaluation_options.
 */
#include "window/option_boxes.h"

#include "window/always_on_top.h"
#include "window/flowing_row.h"
#include "window/main_window.h"
#include "window/result_area.h"
#include "window/window_controls.h"
#include "window/window_texts.h"

#include <QCheckBox>

namespace velmora {

QWidget* create_option_boxes(MainWindow& window) {
    QWidget* root = window.root.get();
    OptionBoxes& options = window.options;
    options.two_decimals =
        make_option(window_texts::two_decimals, window_texts::tips::two_decimals, root);
    options.thousand_separator =
        make_option(window_texts::thousand_separator, window_texts::tips::thousand_separator, root);
    options.stay_on_top =
        make_option(window_texts::stay_on_top, window_texts::tips::stay_on_top, root);
    options.logging =
        make_option(window_texts::enable_logging, window_texts::tips::enable_logging, root);
    QWidget* row = make_flowing_row(
        {options.two_decimals, options.thousand_separator, options.stay_on_top, options.logging}, 0,
        0, root);
    // `toggled` also fires when code changes a box. Connecting after all the boxes are made keeps
    // their setup from reaching these handlers.
    QObject::connect(options.two_decimals, &QCheckBox::toggled, root,
                     [&window] { show_result_again(window); });
    QObject::connect(options.thousand_separator, &QCheckBox::toggled, root,
                     [&window] { show_result_again(window); });
    QObject::connect(options.stay_on_top, &QCheckBox::toggled, root,
                     [&window] { follow_stay_on_top_option(window); });
    return row;
}

DisplaySettings display_settings(const OptionBoxes& options) {
    return {.use_two_decimals = options.two_decimals->isChecked(),
            .use_thousand_separator = options.thousand_separator->isChecked()};
}

// Takes the display part from display_settings, which show_result_again also uses, so both follow
// the same boxes.
EvaluationOptions evaluation_options(const OptionBoxes& options) {
    return {.display = display_settings(options), .logging = options.logging->isChecked()};
}

// Reads the box instead of taking the signal's value, so it can also be called without a toggle.
void follow_stay_on_top_option(MainWindow& window) {
    set_always_on_top(*window.root, window.options.stay_on_top->isChecked());
}

}  // namespace velmora
