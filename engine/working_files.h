#pragma once

#include "engine/definitions.h"
#include "engine/number.h"

#include <QStringView>

#include <functional>

namespace velmora {

// How the pipeline reaches the working files: given to it, so the engine is tested
// without files. files/ provides the real ones (working_files_in).
struct WorkingFiles {
    // VARIABLES.TXT and MEMOIRE.TXT read afresh, with the built-in functions added.
    std::function<Expected<Definitions>()> load_definitions;
    // One log record for a successful evaluation of the typed formula.
    std::function<Expected<void>(QStringView typed_formula, const Number& value)> append_log;
};

// No definitions file, no memory, nothing logged: the built-in functions only.
WorkingFiles no_working_files();

}  // namespace velmora
