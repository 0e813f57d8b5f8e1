#pragma once

#include "engine/working_files.h"
#include "files/definitions_file.h"
#include "files/log_file.h"

#include <QDir>

#include <functional>
#include <memory>

namespace velmora {

// The pipeline's access to the working files of `directory`. Each log record is synced
// before it is reported, or, with a `log_batch`, as the batch tells (log_file.h).
WorkingFiles working_files_in(const QDir& directory, std::shared_ptr<LogBatch> log_batch = {});

// The bytes of VARIABLES.TXT and MEMOIRE.TXT as a reading afresh would give them now, taken
// from what the evaluations of the same working files keep: one status query a file while
// the files are unchanged.
using DefinitionsSourcesReader = std::function<Expected<DefinitionsSources>()>;

// The working files of a window: the pipeline's access, and the sources its pickers are
// filled from, both over the same kept files.
struct KeptWorkingFiles {
    WorkingFiles files;
    DefinitionsSourcesReader read_sources;
};
KeptWorkingFiles kept_working_files_in(const QDir& directory,
                                       std::shared_ptr<LogBatch> log_batch = {});

}  // namespace velmora
