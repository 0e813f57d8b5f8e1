/*
 * Supplies working files that touch no disk: loading gives fixed definitions, and logging succeeds
 * without doing anything.
 */
#include "engine/working_files.h"

namespace velmora {

WorkingFiles no_working_files() {
    return WorkingFiles{
        .load_definitions =
            [] {
                // Built at the first call and kept, so every call returns the same pointer.
                static const SharedDefinitions built_ins = [] {
                    auto definitions = std::make_shared<Definitions>();
                    add_built_in_functions(definitions->functions);
                    return definitions;
                }();
                return Expected<SharedDefinitions>(built_ins);
            },
        .append_log = [](QStringView, const Number&) { return Expected<void>(); },
    };
}

}  // namespace velmora
