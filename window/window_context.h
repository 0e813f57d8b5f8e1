#pragma once

#include "engine/pipeline.h"
#include "engine/working_files.h"
#include "files/working_files_in.h"
#include "window/announce.h"
#include "window/desktop_launchers.h"

#include <QDir>

class QWidget;

namespace velmora {

// What the window's areas share, beside their own widgets: where the working files are and
// the evaluations' access to them, the engine state of the run, the desktop's programs and
// what screen readers are told. Each area's actions take their area, the areas they change,
// and this.
struct WindowContext {
    QDir directory;
    WorkingFiles files;
    // What the pickers list, from the files as the evaluations keep them.
    DefinitionsSourcesReader read_definitions_sources;
    EngineState state;
    DesktopLaunchers launchers;
    // What screen readers are told; tests put a recorder here.
    Announcer announcer = announce;
    // The main window: what announcements speak from, and the parent of the areas' widgets.
    QWidget* window = nullptr;
    // The folder of the installed user's guide, which F1 opens.
    QString guide_folder;
    // True while an editor runs: the program takes no input and the window refuses to close.
    bool waiting_for_editor = false;
};

}  // namespace velmora
