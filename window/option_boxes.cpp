/*
 * Makes the four check boxes and turns their state into the settings an evaluation takes. The
 * boxes themselves hold the state: the functions below read them at each call, so no copy has to
 * be kept in step, but create_option_boxes must have run first. Logging has no handler here and
 * counts only when evaluation_options is called.
 */
#include "window/option_boxes.h"

#include "window/always_on_top.h"
#include "window/flowing_row.h"
#include "window/result_area.h"
#include "window/window_context.h"
#include "window/window_controls.h"
#include "window/window_texts.h"

#include <QCheckBox>

namespace velmora {

QWidget* create_option_boxes(OptionBoxes& options, ResultArea& result, WindowContext& context) {
    QWidget* root = context.window;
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
    // Connected after the boxes are made, so the state make_option gives them sets off no handler.
    // `options` is captured by reference and must outlive the window.
    for (QCheckBox* display : {options.two_decimals, options.thousand_separator})
        QObject::connect(display, &QCheckBox::toggled, root, [&result, &options, &context] {
            show_result_again(result, options, context);
        });
    // The handler reads the box again instead of taking the signal's argument, so the same
    // function also serves calls made without a toggle.
    QObject::connect(options.stay_on_top, &QCheckBox::toggled, root,
                     [&options, root] { follow_stay_on_top_option(options, *root); });
    return row;
}

// A snapshot: a later toggle does not change settings already returned.
DisplaySettings display_settings(const OptionBoxes& options) {
    return {.use_two_decimals = options.two_decimals->isChecked(),
            .use_thousand_separator = options.thousand_separator->isChecked()};
}

EvaluationOptions evaluation_options(const OptionBoxes& options) {
    return {.display = display_settings(options), .logging = options.logging->isChecked()};
}

void follow_stay_on_top_option(const OptionBoxes& options, QWidget& window) {
    set_always_on_top(window, options.stay_on_top->isChecked());
}

}  // namespace velmora
