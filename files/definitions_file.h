#pragma once

#include "engine/definitions.h"
#include "engine/failure.h"

#include <QByteArray>
#include <QDir>
#include <QString>

#include <optional>
#include <vector>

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

// A line of VARIABLES.TXT that may define something: trimmed, neither empty nor a comment.
struct DefinitionLine {
    QString text;
    int number;  // counted from 1 over every line of the file
};

// The definition lines of the bytes of VARIABLES.TXT; none when the file does not exist.
// Bytes that are not valid UTF-8 fail, naming the file.
Expected<std::vector<DefinitionLine>> definition_lines_of(const std::optional<QByteArray>& bytes);

}  // namespace velmora
