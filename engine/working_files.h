#pragma once

#include "engine/definitions.h"
#include "engine/number.h"

#include <QStringView>

#include <functional>
#include <memory>

namespace velmora {

// How the pipeline reaches the working files: given to it, so the engine is tested
// without files. files/ provides the real ones (working_files_in).
// Definitions shared between evaluations: while the files are unchanged, the loader hands
// out the same tables again, and the pipeline knows from the pointer that what it computed
// from them still holds.
using SharedDefinitions = std::shared_ptr<const Definitions>;

struct WorkingFiles {
    // VARIABLES.TXT and MEMOIRE.TXT as a reading afresh would give them now, with the
    // built-in functions added. The same pointer as at the previous call when the bytes of
    // both files are those of then.
    std::function<Expected<SharedDefinitions>()> load_definitions;
    // One log record for a successful evaluation of the typed formula.
    std::function<Expected<void>(QStringView typed_formula, const Number& value)> append_log;
};

// No definitions file, no memory, nothing logged: the built-in functions only.
WorkingFiles no_working_files();

}  // namespace velmora
