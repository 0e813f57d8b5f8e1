#include "engine/working_files.h"

namespace velmora {

WorkingFiles no_working_files() {
    return WorkingFiles{
        .load_definitions =
            [] {
                Definitions definitions;
                add_built_in_functions(definitions.functions);
                return Expected<Definitions>(std::move(definitions));
            },
        .append_log = [](QStringView, const Number&) { return Expected<void>(); },
    };
}

}  // namespace velmora
