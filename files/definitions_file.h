#pragma once

#include "engine/definitions.h"
#include "engine/failure.h"

#include <QByteArray>
#include <QDir>
#include <QStringList>

#include <optional>

namespace velmora {

inline const QString definitions_file_name = QStringLiteral("VARIABLES.TXT");

// VARIABLES.TXT and MEMOIRE.TXT of `directory` read into the evaluation tables, memory
// variables RM1.. and the built-in functions added. A missing file is no failure; an
// unreadable one, invalid UTF-8 or a broken line is (kind definitions, naming the file
// and line).
Expected<Definitions> load_variables_and_functions(const QDir& directory);

// The bytes one loading reads: VARIABLES.TXT and MEMOIRE.TXT, nullopt for a missing file.
struct DefinitionsSources {
    std::optional<QByteArray> definitions_file;
    std::optional<QByteArray> memory_file;
    friend bool operator==(const DefinitionsSources&, const DefinitionsSources&) = default;
};

// Reading and parsing apart, so that unchanged bytes need not be parsed again.
Expected<DefinitionsSources> read_definitions_sources(const QDir& directory);
Expected<Definitions> definitions_from(const DefinitionsSources& sources);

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

// Writes the six-line template (UTF-8 without byte-order mark) when the file is missing.
Expected<void> write_definitions_template(const QDir& directory);

}  // namespace velmora
