#include "window/editor_launch.h"

#include "files/definitions_template.h"
#include "window/always_on_top.h"
#include "window/main_window.h"
#include "window/pickers.h"
#include "window/spoken.h"
#include "window/window_controls.h"
#include "window/window_texts.h"

#include <QCheckBox>
#include <QPushButton>

namespace velmora {
namespace {

// The edit action's steps after always-on-top is turned off; a failed step ends it there.
void edit_definitions_file(MainWindow& window) {
    if (!write_definitions_template(window.directory)) return;
    if (!open_in_editor(window, definitions_file_name))
        report_failure(window, window_texts::editor_not_started);
    if (!load_variables_and_functions(window.directory)) return;
    refill_pickers(window);
    if (window.options.stay_on_top->isChecked()) set_always_on_top(*window.root, true);
}

void edit_definitions(MainWindow& window) {
    set_always_on_top(*window.root, false);
    edit_definitions_file(window);
    give_formula_the_keyboard(window.formula);
}

}  // namespace

bool open_in_editor(MainWindow& window, const QString& file_name) {
    const EditorCommand command = editor_command(window.directory.filePath(file_name));
    window.waiting_for_editor = true;
    window.root->setEnabled(false);
    const bool started = window.launchers.run_and_wait(command);
    window.root->setEnabled(true);
    window.waiting_for_editor = false;
    return started;
}

QPushButton* create_edit_button(MainWindow& window) {
    QWidget* root = window.root.get();
    QPushButton* button =
        make_button(window_texts::edit_definitions, window_texts::tips::edit_definitions, root);
    QObject::connect(button, &QPushButton::clicked, root, [&window] { edit_definitions(window); });
    return button;
}

}  // namespace velmora
