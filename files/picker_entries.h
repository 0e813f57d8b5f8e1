#pragma once

#include "files/definitions_file.h"

#include <QDir>
#include <QStringList>

namespace velmora {

// The function picker's entries: file heads, then the built-in heads not already listed.
QStringList load_functions_from_file(const QDir& directory);

// The variable picker's entries: file variable names, then RMn for each filled memory line
// that reads as a number.
QStringList load_variables_from_file(const QDir& directory);

// Both pickers' entries, as the two functions above give them, from the bytes of one reading.
struct PickerEntries {
    QStringList functions;
    QStringList variables;
};
PickerEntries picker_entries_from(const DefinitionsSources& sources);

}  // namespace velmora
