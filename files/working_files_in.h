#pragma once

#include "engine/working_files.h"
#include "files/log_file.h"

#include <QDir>

#include <memory>

namespace velmora {

// The pipeline's access to the working files of `directory`. Each log record is synced
// before it is reported, or, with a `log_batch`, as the batch tells (log_file.h).
WorkingFiles working_files_in(const QDir& directory, std::shared_ptr<LogBatch> log_batch = {});

}  // namespace velmora
