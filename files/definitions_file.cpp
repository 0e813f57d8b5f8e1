#include "files/definitions_file.h"

#include "engine/formula_language.h"
#include "engine/number_literal.h"
#include "files/file_messages.h"
#include "files/memory_file.h"
#include "files/text_lines.h"
#include "files/working_file_lock.h"
#include "files/working_file_replacement.h"

#include <QHash>

#include <vector>

namespace velmora {
namespace {

// A line of VARIABLES.TXT that may define something: trimmed, neither empty nor a comment.
struct DefinitionLine {
    QString text;
    int number;  // counted from 1 over every line of the file
};

// The definition lines of the bytes of VARIABLES.TXT; none when the file does not exist.
// Bytes that are not valid UTF-8 fail, naming the file.
Expected<std::vector<DefinitionLine>> definition_lines_of(const std::optional<QByteArray>& bytes) {
    std::vector<DefinitionLine> lines;
    if (!bytes) return lines;
    const DecodedText decoded = decode_utf8(*bytes);
    if (!decoded.valid)
        return fail(FailureKind::definitions, messages::not_utf8(definitions_file_name));
    int number = 0;
    for_each_line(QStringView(decoded.text), [&](QStringView line) {
        ++number;
        const QStringView trimmed = line.trimmed();
        if (!trimmed.isEmpty() && trimmed.front() != u'\'')
            lines.push_back({trimmed.toString(), number});
    });
    return lines;
}

// The definition lines of VARIABLES.TXT; none when the file does not exist. A file that
// cannot be read or is not valid UTF-8 fails, naming it.
Expected<std::vector<DefinitionLine>> read_definition_lines(const QDir& directory) {
    auto bytes = read_working_file(directory, definitions_file_name, FailureKind::definitions);
    if (!bytes) return std::unexpected(bytes.error());
    return definition_lines_of(*bytes);
}

// A filled line of MEMOIRE.TXT: its trimmed text, "," already read as ".".
struct MemoryLine {
    QString variable_name;  // "RM" followed by the line's number, counting every line
    QString value_text;
};

// The filled lines of the bytes of MEMOIRE.TXT; none when the file does not exist.
Expected<std::vector<MemoryLine>> memory_lines_of(const std::optional<QByteArray>& bytes) {
    std::vector<MemoryLine> lines;
    if (!bytes) return lines;
    const DecodedText decoded = decode_utf8(*bytes);
    if (!decoded.valid) return fail(FailureKind::definitions, messages::not_utf8(memory_file_name));
    qsizetype number = 0;
    for_each_line(QStringView(decoded.text), [&](QStringView line) {
        ++number;
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty()) return;
        lines.push_back({QStringLiteral("RM") + QString::number(number),
                         replace_decimal_comma(trimmed.toString())});
    });
    return lines;
}

Expected<std::vector<MemoryLine>> read_memory_lines(const QDir& directory) {
    auto bytes = read_working_file(directory, memory_file_name, FailureKind::definitions);
    if (!bytes) return std::unexpected(bytes.error());
    return memory_lines_of(*bytes);
}

// A value text or formula of the file in the evaluator's notation: decimal commas become
// points and "^" the power "**". A "\" is left as it is.
QString evaluator_notation(QStringView text) {
    return replace_power_operator(replace_decimal_comma(text.toString()));
}

// `variables` with the position of each name, so that a file of many lines loads in
// linear time: a repeated name takes the new value in its first position.
struct VariableTable {
    Variables variables;
    QHash<QString, size_t> positions;
};

void store_variable(VariableTable& table, QString name, QString value_text) {
    if (const auto known = table.positions.constFind(name); known != table.positions.cend()) {
        table.variables[*known].value_text = std::move(value_text);
        return;
    }
    table.positions.insert(name, table.variables.size());
    table.variables.push_back({std::move(name), std::move(value_text)});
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

// The variable picker's entries: `names` of the file, then the memory lines that read as
// numbers; no memory lines when they cannot be read.
QStringList with_memory_names(QStringList names,
                              const Expected<std::vector<MemoryLine>>& memory_lines) {
    if (memory_lines) {
        for (const MemoryLine& line : *memory_lines)
            if (reads_as_number(line.value_text)) names.append(line.variable_name);
    }
    return names;
}

}  // namespace

Expected<DefinitionsSources> read_definitions_sources(const QDir& directory) {
    auto definitions =
        read_working_file(directory, definitions_file_name, FailureKind::definitions);
    if (!definitions) return std::unexpected(definitions.error());
    auto memory = read_working_file(directory, memory_file_name, FailureKind::definitions);
    if (!memory) return std::unexpected(memory.error());
    return DefinitionsSources{std::move(*definitions), std::move(*memory)};
}

Expected<Definitions> load_variables_and_functions(const QDir& directory) {
    auto sources = read_definitions_sources(directory);
    if (!sources) return std::unexpected(sources.error());
    return definitions_from(*sources);
}

Expected<Definitions> definitions_from(const DefinitionsSources& sources) {
    auto lines = definition_lines_of(sources.definitions_file);
    if (!lines) return std::unexpected(lines.error());
    Definitions definitions;
    VariableTable table;
    for (const DefinitionLine& line : *lines) {
        const qsizetype equals = line.text.indexOf(u'=');
        if (equals < 0) continue;
        if (line.text.indexOf(u'=', equals + 1) >= 0)
            return fail(FailureKind::definitions,
                        messages::several_equals(definitions_file_name, line.number));
        const QStringView left = QStringView(line.text).first(equals).trimmed();
        const QStringView right = QStringView(line.text).sliced(equals + 1).trimmed();
        if (!line.text.contains(u'[') || !line.text.contains(u']')) {
            store_variable(table, left.toString(), evaluator_notation(right));
            continue;
        }
        const qsizetype open = left.indexOf(u'[');
        const qsizetype close = open < 0 ? -1 : left.indexOf(u']', open + 1);
        if (close < 0)
            return fail(FailureKind::definitions,
                        messages::head_without_brackets(definitions_file_name, line.number));
        definitions.functions.insert_or_assign(
            left.first(open).trimmed().toString(),
            FunctionDef{split_arguments(left.sliced(open + 1, close - open - 1)),
                        evaluator_notation(right)});
    }

    auto memory_lines = memory_lines_of(sources.memory_file);
    if (!memory_lines) return std::unexpected(memory_lines.error());
    for (MemoryLine& line : *memory_lines)
        store_variable(table, std::move(line.variable_name), std::move(line.value_text));
    definitions.variables = std::move(table.variables);

    add_built_in_functions(definitions.functions);
    return definitions;
}

QStringList load_functions_from_file(const QDir& directory) {
    return with_built_in_heads(left_sides(read_definition_lines(directory), LineKind::function));
}

QStringList load_variables_from_file(const QDir& directory) {
    return with_memory_names(left_sides(read_definition_lines(directory), LineKind::variable),
                             read_memory_lines(directory));
}

PickerEntries picker_entries_from(const DefinitionsSources& sources) {
    const auto lines = definition_lines_of(sources.definitions_file);
    return {
        .functions = with_built_in_heads(left_sides(lines, LineKind::function)),
        .variables = with_memory_names(left_sides(lines, LineKind::variable),
                                       memory_lines_of(sources.memory_file)),
    };
}

namespace {

Expected<void> write_template_when_missing(const QDir& directory) {
    const QString path = directory.filePath(definitions_file_name);
    if (QFileInfo::exists(path)) return {};
    static const QStringList template_lines{
        QStringLiteral("' Ce fichier contient les variables et fonctions"),
        QStringLiteral("TxTVA_TN=20%"),
        QStringLiteral("TxTVA_TR=TxTVA_TN/2"),
        QStringLiteral("Calcul_TTC[Base;Taux]=Base*(1+Taux)"),
        QStringLiteral("FonctionA[x]=x^2"),
        QStringLiteral("FonctionB[y]=FonctionA[y]+10"),
    };
    QString text;
    for (const QString& line : template_lines) text += line + platform_line_break();
    return replace_working_file(directory, definitions_file_name, text.toUtf8(),
                                FailureKind::definitions);
}

}  // namespace

Expected<void> write_definitions_template(const QDir& directory) {
    // An existing file needs no lock, and its folder no lock file.
    if (QFileInfo::exists(directory.filePath(definitions_file_name))) return {};
    // Locked, so that two windows opening the editor at once write the template once and
    // never over a file the other one has just created.
    return while_locked(
        directory, definitions_file_name,
        fail(FailureKind::definitions, messages::cannot_write_file(definitions_file_name)),
        [&] { return write_template_when_missing(directory); });
}

}  // namespace velmora
