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
    // Whether `definitions` was made from the bytes kept now.
    bool parsed_from_kept_bytes = false;
    std::optional<DefinitionsSources> sources;
    Expected<SharedDefinitions> definitions;
};

// Brings both kept files up to date; a file read again, or failing, makes the parsed
// definitions those of older bytes.
Expected<void> refresh_both(const QDir& directory, LoadedDefinitions& loaded) {
    for (const auto& [name, kept] : {std::pair{definitions_file_name, &loaded.definitions_file},
                                     std::pair{memory_file_name, &loaded.memory_file}}) {
        const Expected<bool> read_again =
            refresh_kept_file(directory, name, FailureKind::definitions, *kept);
        if (!read_again || *read_again) loaded.parsed_from_kept_bytes = false;
        if (!read_again) return std::unexpected(read_again.error());
    }
    return {};
}

Expected<SharedDefinitions> load_unless_unchanged(const QDir& directory,
                                                  LoadedDefinitions& loaded) {
    if (const Expected<void> refreshed = refresh_both(directory, loaded); !refreshed)
        return std::unexpected(refreshed.error());
    if (loaded.parsed_from_kept_bytes) return loaded.definitions;

    DefinitionsSources sources{loaded.definitions_file.bytes, loaded.memory_file.bytes};
    if (loaded.sources != sources) {
        auto definitions = definitions_from(sources);
        loaded.definitions = definitions
                                 ? Expected<SharedDefinitions>(
                                       std::make_shared<const Definitions>(std::move(*definitions)))
                                 : std::unexpected(definitions.error());
        loaded.sources = std::move(sources);
    }
    loaded.parsed_from_kept_bytes = true;
    return loaded.definitions;
}

Expected<DefinitionsSources> read_kept_sources(const QDir& directory, LoadedDefinitions& loaded) {
    if (const Expected<void> refreshed = refresh_both(directory, loaded); !refreshed)
        return std::unexpected(refreshed.error());
    return DefinitionsSources{loaded.definitions_file.bytes, loaded.memory_file.bytes};
}

}  // namespace

KeptWorkingFiles kept_working_files_in(const QDir& directory, std::shared_ptr<LogBatch> log_batch) {
    auto loaded = std::make_shared<LoadedDefinitions>();
    return KeptWorkingFiles{
        .files = WorkingFiles{
            .load_definitions = [directory,
                                 loaded] { return load_unless_unchanged(directory, *loaded); },
            .append_log =
                [directory, log_batch](QStringView typed_formula, const Number& value) {
                    return log_calculation(directory, typed_formula, value, log_batch.get());
                },
        },
        .read_sources = [directory, loaded] { return read_kept_sources(directory, *loaded); },
    };
}

WorkingFiles working_files_in(const QDir& directory, std::shared_ptr<LogBatch> log_batch) {
    return kept_working_files_in(directory, std::move(log_batch)).files;
}

}  // namespace velmora
