#include "window/editor_launch.h"

#include "files/definitions_template.h"
#include "window/always_on_top.h"
#include "window/formula_box.h"
#include "window/option_boxes.h"
#include "window/pickers.h"
#include "window/spoken.h"
#include "window/window_context.h"
#include "window/window_controls.h"
#include "window/window_texts.h"

#include <QPushButton>

namespace velmora {
namespace {

// What follows turning always-on-top off; a failed step ends it there.
void edit_definitions_file(EditNeighbours neighbours, WindowContext& context) {
    if (!write_definitions_template(context.directory)) return;
    if (!open_in_editor(context, definitions_file_name))
        report_failure(neighbours.result_line, context, window_texts::editor_not_started);
    if (!load_variables_and_functions(context.directory)) return;
    refill_pickers(neighbours.pickers, context);
    follow_stay_on_top_option(neighbours.options, *context.window);
}

void edit_definitions(EditNeighbours neighbours, WindowContext& context) {
    set_always_on_top(*context.window, false);
    edit_definitions_file(neighbours, context);
    give_formula_the_keyboard(neighbours.formula);
}

}  // namespace

bool open_in_editor(WindowContext& context, const QString& file_name) {
    const ProgramCommand command = editor_command(context.directory.filePath(file_name));
    context.waiting_for_editor = true;
    context.window->setEnabled(false);
    const bool started = context.launchers.run_and_wait(command);
    context.window->setEnabled(true);
    context.waiting_for_editor = false;
    return started;
}

QPushButton* create_edit_button(EditNeighbours neighbours, WindowContext& context) {
    QPushButton* button = make_button(window_texts::edit_definitions,
                                      window_texts::tips::edit_definitions, context.window);
    QObject::connect(button, &QPushButton::clicked, context.window,
                     [neighbours, &context] { edit_definitions(neighbours, context); });
    return button;
}

}  // namespace velmora
