#include "files/working_files_in.h"

#include "files/definitions_file.h"
#include "files/log_file.h"

#include <memory>

namespace velmora {
namespace {

// The last bytes read and what they gave: parsed again only when the bytes change.
struct LoadedDefinitions {
    std::optional<DefinitionsSources> sources;
    Expected<SharedDefinitions> definitions;
};

Expected<SharedDefinitions> load_unless_unchanged(const QDir& directory,
                                                  LoadedDefinitions& loaded) {
    auto sources = read_definitions_sources(directory);
    if (!sources) return std::unexpected(sources.error());
    if (loaded.sources != *sources) {
        auto definitions = definitions_from(*sources);
        loaded.definitions = definitions
                                 ? Expected<SharedDefinitions>(
                                       std::make_shared<const Definitions>(std::move(*definitions)))
                                 : std::unexpected(definitions.error());
        loaded.sources = std::move(*sources);
    }
    return loaded.definitions;
}

}  // namespace

WorkingFiles working_files_in(const QDir& directory, std::shared_ptr<LogBatch> log_batch) {
    auto loaded = std::make_shared<LoadedDefinitions>();
    return WorkingFiles{
        .load_definitions = [directory,
                             loaded] { return load_unless_unchanged(directory, *loaded); },
        .append_log =
            [directory, log_batch](QStringView typed_formula, const Number& value) {
                return log_calculation(directory, typed_formula, value, log_batch.get());
            },
    };
}

}  // namespace velmora
