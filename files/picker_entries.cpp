#include "files/picker_entries.h"

#include "engine/number_literal.h"
#include "files/memory_file.h"
#include "files/text_lines.h"

namespace velmora {
namespace {

// The definition lines of VARIABLES.TXT; none when the file does not exist. A file that
// cannot be read or is not valid UTF-8 fails, naming it.
Expected<std::vector<DefinitionLine>> read_definition_lines(const QDir& directory) {
    auto bytes = read_working_file(directory, definitions_file_name, FailureKind::definitions);
    if (!bytes) return std::unexpected(bytes.error());
    return definition_lines_of(*bytes);
}

// The memory variables of MEMOIRE.TXT's bytes; none when the file does not exist or is not
// valid UTF-8, which the evaluation refuses.
std::vector<MemoryVariable> memory_variables_of(const std::optional<QByteArray>& bytes) {
    if (!bytes) return {};
    const MemoryReading reading = read_memory_lines(*bytes);
    if (!reading.valid_utf8) return {};
    return memory_variables(reading);
}

// The pickers' reading of VARIABLES.TXT: a line with "=" is listed as a function when it
// holds "[" and as a variable otherwise (which differs slightly from the evaluation's
// reading). The trimmed text left of the first "=" of each, in file order; none when the
// file cannot be read.
enum class LineKind { function, variable };

QStringList left_sides(const Expected<std::vector<DefinitionLine>>& lines, LineKind kind) {
    QStringList sides;
    if (lines) {
        for (const DefinitionLine& line : *lines) {
            const qsizetype equals = line.text.indexOf(u'=');
            if (equals >= 0 && line.text.contains(u'[') == (kind == LineKind::function))
                sides.append(QStringView(line.text).first(equals).trimmed().toString());
        }
    }
    return sides;
}

// The function picker's entries: `heads` of the file, then the built-in heads not listed.
QStringList with_built_in_heads(QStringList heads) {
    for (const QString& head : fonctions_de_base()) {
        const QStringView bare_name = QStringView(head).first(head.indexOf(u'['));
        if (!heads.contains(bare_name)) heads.append(head);
    }
    return heads;
}

// The variable picker's entries: `names` of the file, then the memory variables that read
// as numbers.
QStringList with_memory_names(QStringList names, const std::vector<MemoryVariable>& variables) {
    for (const MemoryVariable& variable : variables)
        if (reads_as_number(variable.value_text)) names.append(variable.name);
    return names;
}

}  // namespace

QStringList load_functions_from_file(const QDir& directory) {
    return with_built_in_heads(left_sides(read_definition_lines(directory), LineKind::function));
}

QStringList load_variables_from_file(const QDir& directory) {
    const auto memory = read_working_file(directory, memory_file_name, FailureKind::definitions);
    return with_memory_names(left_sides(read_definition_lines(directory), LineKind::variable),
                             memory ? memory_variables_of(*memory) : std::vector<MemoryVariable>());
}

PickerEntries picker_entries_from(const DefinitionsSources& sources) {
    const auto lines = definition_lines_of(sources.definitions_file);
    return {
        .functions = with_built_in_heads(left_sides(lines, LineKind::function)),
        .variables = with_memory_names(left_sides(lines, LineKind::variable),
                                       memory_variables_of(sources.memory_file)),
    };
}

}  // namespace velmora
