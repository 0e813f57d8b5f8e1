#pragma once

#include "engine/working_files.h"

#include <QDir>

namespace velmora {

// The pipeline's access to the working files of `directory`.
WorkingFiles working_files_in(const QDir& directory);

}  // namespace velmora
