#pragma once

#include <QDir>

namespace velmora {

// What a program does before it works on the files of `directory`: a write past the
// system's file size limit then fails as on a full disk instead of ending the program, and
// a log record torn by a program killed while appending is cut away.
void prepare_working_files(const QDir& directory);

}  // namespace velmora
