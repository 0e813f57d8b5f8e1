#pragma once

#include "window/desktop_launchers.h"
#include "window/evaluation.h"
#include "window/formula_box.h"
#include "window/formula_buttons.h"
#include "window/log_buttons.h"
#include "window/memory_area.h"
#include "window/option_boxes.h"
#include "window/pickers.h"
#include "window/result_area.h"
#include "window/window_context.h"

#include <QDir>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;

namespace velmora {

// The window's size when the screen has room for it.
inline constexpr QSize initial_window_size{680, 530};
// Room left on the screen for the window manager's frame around the window.
inline constexpr QSize window_frame_allowance{16, 48};

// The main window: what its areas share, and the areas.
struct MainWindow {
    WindowContext context;

    FormulaBox formula;
    OptionBoxes options;
    FormulaButtons formula_buttons;
    ResultArea result;
    LogButtons log;
    QPushButton* edit_button = nullptr;
    Pickers pickers;
    MemoryArea memory;
    QLabel* link = nullptr;

    // The actions are tied to the widgets and reach the areas by reference: declared last,
    // the widgets go first, while everything their actions use still exists.
    std::unique_ptr<QWidget> root;
};

// Start-up: builds the window over the working files of `directory`, fills the pickers,
// reads the memory slots (creating MEMOIRE.TXT) and applies always-on-top. The window is
// not shown yet. Never stops on a broken working file.
std::unique_ptr<MainWindow> start_main_window(const QDir& directory, DesktopLaunchers launchers);

// The areas an evaluation of the window reads and changes.
EvaluationAreas evaluation_areas(MainWindow& window);

}  // namespace velmora
