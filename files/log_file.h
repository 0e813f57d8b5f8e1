#pragma once

#include "engine/failure.h"
#include "engine/number.h"

#include <QDir>
#include <QStringView>

namespace velmora {

inline const QString log_file_name = QStringLiteral("JOURNALISATION.TXT");

// Appends "formula = value" (canonical text with "," for ".") and a line break. Kind log
// when the file cannot be appended to or the formula cannot be encoded; nothing written,
// not even part of the record. A record torn by a killed program is cut away first, so the
// log holds whole records only; other programs appending meanwhile wait their turn.
Expected<void> log_calculation(const QDir& directory, QStringView typed_formula,
                               const Number& value);

// Cuts away a record torn by a program killed while appending (start-up of a program that
// logs). A missing log is not created.
Expected<void> heal_log(const QDir& directory);

// "Effacer le journal": creates the file or cuts it to zero length.
Expected<void> clear_log(const QDir& directory);

// Whether anything was ever logged here, or the log cleared: "Afficher le journal" shows
// only a log that exists.
bool log_exists(const QDir& directory);

}  // namespace velmora
