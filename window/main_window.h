#pragma once

#include "engine/pipeline.h"
#include "engine/working_files.h"
#include "files/working_files_in.h"
#include "window/announce.h"
#include "window/desktop_launchers.h"
#include "window/formula_box.h"
#include "window/formula_buttons.h"
#include "window/log_buttons.h"
#include "window/memory_area.h"
#include "window/option_boxes.h"
#include "window/pickers.h"
#include "window/result_area.h"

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

// The main window: its areas, the engine state of the run, and where its files are. The
// areas' actions take the whole window, as one action may change several areas.
struct MainWindow {
    QDir directory;
    WorkingFiles files;
    // What the pickers list, from the files as the evaluations keep them.
    DefinitionsSourcesReader read_definitions_sources;
    DesktopLaunchers launchers;
    // What screen readers are told; tests put a recorder here.
    Announcer announcer = announce;
    EngineState state;

    FormulaBox formula;
    OptionBoxes options;
    FormulaButtons formula_buttons;
    ResultArea result;
    LogButtons log;
    QPushButton* edit_button = nullptr;
    Pickers pickers;
    MemoryArea memory;
    QLabel* link = nullptr;

    // True while an editor runs: the window is disabled and refuses to close.
    bool waiting_for_editor = false;

    // The actions are tied to the widgets and reach this structure by reference: declared
    // last, the widgets go first, while everything their actions use still exists.
    std::unique_ptr<QWidget> root;
};

// Start-up: builds the window over the working files of `directory`, fills the pickers,
// reads the memory slots (creating MEMOIRE.TXT) and applies always-on-top. The window is
// not shown yet. Never stops on a broken working file.
std::unique_ptr<MainWindow> start_main_window(const QDir& directory, DesktopLaunchers launchers);

}  // namespace velmora
