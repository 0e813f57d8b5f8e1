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

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QScopedValueRollback>

namespace velmora {
namespace {

// While it lives the program takes no input from the keyboard, the mouse or touch; the
// windows keep drawing themselves. Refused at the application rather than by disabling the
// window, which would have every control tell screen readers twice of its state: a flood
// in which Orca drops what it was about to say, the failure that follows among it.
class InputRefused : public QObject {
  public:
    InputRefused() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputRefused() override { QCoreApplication::instance()->removeEventFilter(this); }
    InputRefused(const InputRefused&) = delete;
    InputRefused& operator=(const InputRefused&) = delete;

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::InputMethod:
                return true;
            default:
                return false;
        }
    }
};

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
    const QScopedValueRollback waiting(context.waiting_for_editor, true);
    const InputRefused refused;
    return context.launchers.run_and_wait(command);
}

QPushButton* create_edit_button(EditNeighbours neighbours, WindowContext& context) {
    QPushButton* button = make_button(window_texts::edit_definitions,
                                      window_texts::tips::edit_definitions, context.window);
    QObject::connect(button, &QPushButton::clicked, context.window,
                     [neighbours, &context] { edit_definitions(neighbours, context); });
    return button;
}

}  // namespace velmora
