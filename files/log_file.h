#pragma once

#include "engine/failure.h"
#include "engine/number.h"

#include <QDir>
#include <QStringView>

namespace velmora {

inline const QString log_file_name = QStringLiteral("JOURNALISATION.TXT");

// Appends "formula = value" (canonical text with "," for ".") and a line break. Kind log
// when the file cannot be appended to or the formula cannot be encoded; nothing written.
Expected<void> log_calculation(const QDir& directory, QStringView typed_formula,
                               const Number& value);

// "Effacer le journal": creates the file or cuts it to zero length.
Expected<void> clear_log(const QDir& directory);

}  // namespace velmora
