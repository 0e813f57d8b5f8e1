#include "files/working_files_in.h"

#include "files/definitions_file.h"
#include "files/kept_file.h"
#include "files/log_file.h"
#include "files/memory_file.h"

#include <memory>

namespace velmora {
namespace {

// The two files as last read and what they gave: read again only when their status shows
// a change or cannot be trusted (files/kept_file.h), parsed again only when their bytes
// change, so that the outcome is always that of reading them afresh.
struct LoadedDefinitions {
    KeptFile definitions_file;
    KeptFile memory_file;
    std::optional<DefinitionsSources> sources;
    Expected<SharedDefinitions> definitions;
};

Expected<SharedDefinitions> load_unless_unchanged(const QDir& directory,
                                                  LoadedDefinitions& loaded) {
    const auto definitions_read = refresh_kept_file(
        directory, definitions_file_name, FailureKind::definitions, loaded.definitions_file);
    if (!definitions_read) return std::unexpected(definitions_read.error());
    const auto memory_read = refresh_kept_file(directory, memory_file_name,
                                               FailureKind::definitions, loaded.memory_file);
    if (!memory_read) return std::unexpected(memory_read.error());
    // Neither read again: both are those the last loading parsed.
    if (!*definitions_read && !*memory_read && loaded.sources) return loaded.definitions;

    DefinitionsSources sources{loaded.definitions_file.bytes, loaded.memory_file.bytes};
    if (loaded.sources != sources) {
        auto definitions = definitions_from(sources);
        loaded.definitions = definitions
                                 ? Expected<SharedDefinitions>(
                                       std::make_shared<const Definitions>(std::move(*definitions)))
                                 : std::unexpected(definitions.error());
        loaded.sources = std::move(sources);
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
