#include "window/main_window.h"

#include "files/program_start.h"
#include "files/working_files_in.h"
#include "window/accessible_roles.h"
#include "window/editor_launch.h"
#include "window/event_hook.h"
#include "window/formula_reading.h"
#include "window/guide_help.h"
#include "window/history_list.h"
#include "window/information_link.h"
#include "window/memory_menus.h"
#include "window/spoken.h"
#include "window/window_controls.h"
#include "window/window_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDirIterator>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

namespace velmora {
namespace {

// The program's drawing at every size it was drawn at, for title bars, task bars and window
// lists.
QIcon program_icon() {
    QIcon icon;
    QDirIterator pictures(QStringLiteral(":/velmora/icons"), {QStringLiteral("*.png")});
    while (pictures.hasNext()) icon.addFile(pictures.next());
    return icon;
}

MemoryNeighbours memory_neighbours(MainWindow& window) {
    return {
        .formula = window.formula, .result_line = window.result.line, .pickers = window.pickers};
}

HistoryNeighbours history_neighbours(MainWindow& window) {
    return {.formula = window.formula, .result = window.result, .memory = window.memory};
}

FormulaBoxHooks formula_box_hooks(MainWindow& window) {
    WindowContext& context = window.context;
    return {
        .evaluate = [&window] { evaluate_formula(evaluation_areas(window), window.context); },
        .copy_result = [&window, &context] { copy_result(window.result, window.formula, context); },
        .clear = [&window,
                  &context] { clear_formula_by_key(window.formula, window.result, context); },
        .save_menu =
            [&window, &context] {
                open_save_menu(window.memory, memory_neighbours(window), context);
            },
        .recall_menu =
            [&window, &context] {
                open_recall_menu(window.memory, memory_neighbours(window), context);
            },
        .history = [&window, &context] { open_history(history_neighbours(window), context); },
        .walk_starts = [&window,
                        &context] { follow_log(window.formula.history, context.directory); },
        .user_changed = [&window] { clear_result_on_change(window.result, window.memory); },
        .show_reading =
            [&window, &context] {
                show_formula_reading(window.formula, window.result, window.memory, context);
            },
        .pasted =
            [&context](const QString& inserted) {
                tell_screen_reader(context, window_texts::spoken::pasted(inserted));
            },
        .tell_screen_reader =
            [&context](const QString& text) { tell_screen_reader(context, text); },
    };
}

// Centred: the widget takes the width it may have, the rest is shared on both sides.
QHBoxLayout* centred(QWidget* widget) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(widget, 1000);
    row->addStretch(1);
    return row;
}

// The upper area, made in the order it is read, which screen readers follow: the formula box
// with its label, the options, the buttons that evaluate or change the formula, the result
// line, the row of the copy and log buttons, the edit button and the pickers.
void create_upper_area(MainWindow& window, QVBoxLayout* upper) {
    WindowContext& context = window.context;
    ResultLine& line = window.result.line;
    create_formula_box(window.formula, formula_box_hooks(window), context.window);
    set_formula_menu(window.formula, {history_menu_entry([&window, &context] {
                                          open_history(history_neighbours(window), context);
                                      }),
                                      guide_menu_entry(window)});
    upper->addWidget(window.formula.label, 0, Qt::AlignHCenter);
    upper->addLayout(centred(window.formula.editor), 1);
    upper->addWidget(create_option_boxes(window.options, window.result, context));
    upper->addWidget(create_formula_buttons(
        window.formula_buttons,
        [&window] { evaluate_formula(evaluation_areas(window), window.context); }, window.formula,
        window.result, context));
    create_result_area(window.result, window.formula, context);
    upper->addWidget(line.view);
    create_log_buttons(window.log, {window.formula, line, window.options}, context);
    upper->addWidget(
        make_button_row({window.result.copy, window.log.clear, window.log.view}, context.window));
    window.edit_button =
        create_edit_button({window.formula, line, window.pickers, window.options}, context);
    upper->addWidget(window.edit_button, 0, Qt::AlignHCenter);
    upper->addWidget(create_pickers(window.pickers, window.formula, line, context));
}

// The lower area: the memory slots, then the link in the corner.
void create_lower_area(MainWindow& window, QHBoxLayout* lower) {
    create_memory_area(window.memory, memory_neighbours(window), window.context, lower);
    lower->addStretch(1);
    window.link = create_information_link(window.formula, window.result.line, window.context);
    lower->addWidget(window.link, 0, Qt::AlignRight | Qt::AlignBottom);
}

// Tab goes through the controls as they are read: row by row, the memory column by column.
void set_tab_order(MainWindow& window) {
    const OptionBoxes& options = window.options;
    const FormulaButtons& buttons = window.formula_buttons;
    std::vector<QWidget*> order{
        window.formula.editor,   options.two_decimals,  options.thousand_separator,
        options.stay_on_top,     options.logging,       buttons.evaluate,
        buttons.reuse,           buttons.insert_result, buttons.clear,
        window.result.line.view, window.result.copy,    window.log.clear,
        window.log.view,         window.edit_button,    window.pickers.functions,
        window.pickers.variables};
    const MemoryArea& memory = window.memory;
    order.insert(order.end(), memory.save_buttons.begin(), memory.save_buttons.end());
    order.insert(order.end(), memory.recall_buttons.begin(), memory.recall_buttons.end());
    order.push_back(memory.clear);
    order.push_back(window.link);
    for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

// At 680 x 530 when the screen allows, smaller only when it does not, never below what the
// controls need. On a screen too narrow the link goes on over two lines.
void fit_to_screen(MainWindow& window) {
    QWidget* root = window.root.get();
    const QSize room = root->screen()->availableGeometry().size() - window_frame_allowance;
    if (root->minimumSizeHint().width() > room.width()) {
        put_link_on_two_lines(window.link);
        // The inner layouts keep their former sizes until the whole layout is done again.
        root->layout()->invalidate();
        root->layout()->activate();
    }
    root->resize(initial_window_size.boundedTo(room).expandedTo(root->minimumSizeHint()));
}

// Back in the window, the user finds the pickers as the files now are; while an editor
// runs, the window refuses to close.
void watch_the_window(MainWindow& window) {
    WindowContext& context = window.context;
    intercept_events(window.root.get(), [&window, &context](QEvent& event) {
        if (event.type() == QEvent::WindowActivate && !context.waiting_for_editor)
            refill_pickers_if_files_changed(window.pickers, context);
        if (event.type() != QEvent::Close || !context.waiting_for_editor) return false;
        event.ignore();
        return true;
    });
}

}  // namespace

std::unique_ptr<MainWindow> start_main_window(const QDir& directory, DesktopLaunchers launchers) {
    auto window = std::make_unique<MainWindow>();
    WindowContext& context = window->context;
    context.directory = directory;
    KeptWorkingFiles kept = kept_working_files_in(directory);
    context.files = std::move(kept.files);
    context.read_definitions_sources = std::move(kept.read_sources);
    context.launchers = std::move(launchers);
    context.guide_folder = installed_guide_folder(QCoreApplication::applicationDirPath());

    window->root = std::make_unique<QWidget>();
    QWidget* root = window->root.get();
    context.window = root;
    read_as_main_window(root);
    root->setWindowTitle(window_texts::window_title());
    root->setWindowIcon(program_icon());
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(window_margin, window_margin, window_margin, window_margin);
    layout->setSpacing(0);
    auto* upper = new QVBoxLayout;
    upper->setSpacing(0);
    // The upper area takes the room a larger window gives, for the formula box.
    layout->addLayout(upper, 1);
    create_upper_area(*window, upper);
    auto* lower = new QHBoxLayout;
    lower->setSpacing(0);  // the gaps are given one by one
    layout->addLayout(lower);
    create_lower_area(*window, lower);

    watch_the_window(*window);
    fit_to_screen(*window);
    set_tab_order(*window);
    follow_stay_on_top_option(window->options, *root);
    add_guide_help(*window);
    return window;
}

EvaluationAreas evaluation_areas(MainWindow& window) {
    return {.formula = window.formula,
            .options = window.options,
            .buttons = window.formula_buttons,
            .result = window.result,
            .memory = window.memory,
            .pickers = window.pickers};
}

}  // namespace velmora
