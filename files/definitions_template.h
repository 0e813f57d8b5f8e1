#pragma once

#include "engine/failure.h"

#include <QByteArray>
#include <QDir>
#include <QStringView>

namespace velmora {

// The six lines a new VARIABLES.TXT holds, each ended by `line_break`, as UTF-8 without a
// byte-order mark: a comment, two rates and three functions the user can copy.
QByteArray definitions_template(QStringView line_break);

// Writes the template, with the platform's line ends, when the file is missing.
Expected<void> write_definitions_template(const QDir& directory);

}  // namespace velmora
