/*
 * Builds the variables and functions from the bytes of the definitions file and the memory file.
 * Reading is kept apart from parsing: read_definitions_sources fetches both files, and
 * definitions_from works on bytes alone. The definitions file is parsed first, then the memory
 * variables are laid over its variables, and the built-in functions are added last. The first
 * failure in either file gives up the whole result.
 */
#include "files/definitions_file.h"

#include "engine/formula_language.h"
#include "files/file_messages.h"
#include "files/memory_file.h"
#include "files/text_lines.h"

#include <QHash>

#include <vector>

namespace velmora {

Expected<std::vector<DefinitionLine>> definition_lines_of(const std::optional<QByteArray>& bytes) {
    std::vector<DefinitionLine> lines;
    // An absent file counts as one without definitions, not as a failure.
    if (!bytes) return lines;
    const DecodedText decoded = decode_utf8(*bytes);
    if (!decoded.valid)
        return fail(FailureKind::definitions, messages::not_utf8(definitions_file_name));
    int number = 0;
    for_each_line(QStringView(decoded.text), [&](QStringView line) {
        // Counted before blank lines and those starting with an apostrophe are dropped, so that
        // messages give the line's number in the file.
        ++number;
        const QStringView trimmed = line.trimmed();
        if (!trimmed.isEmpty() && trimmed.front() != u'\'')
            lines.push_back({trimmed.toString(), number});
    });
    return lines;
}

namespace {

// A value text or formula of the file in the evaluator's notation: decimal commas become
// points and "^" the power "**". A "\" is left as it is.
QString evaluator_notation(QStringView text) {
    return replace_power_operator(replace_decimal_comma(text.toString()));
}

// `variables` with the position of each name, so that a file of many lines loads in
// linear time: a repeated name takes the new value in its first position.
struct VariableTable {
    Variables variables;
    // Index of each name in `variables`. Entries are never removed or reordered while loading, so
    // the indexes stay right.
    QHash<QString, size_t> positions;
};

// Storing a=1, b=2, a=3 leaves a=3, b=2. The place matters because a variable sees only those
// before it.
void store_variable(VariableTable& table, QString name, QString value_text) {
    if (const auto known = table.positions.constFind(name); known != table.positions.cend()) {
        table.variables[*known].value_text = std::move(value_text);
        return;
    }
    // Done before the append, while the size is still the new entry's index and the name has not
    // been moved away.
    table.positions.insert(name, table.variables.size());
    table.variables.push_back({std::move(name), std::move(value_text)});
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
        // A line without "=" is skipped without a failure.
        if (equals < 0) continue;
        if (line.text.indexOf(u'=', equals + 1) >= 0)
            return fail(FailureKind::definitions,
                        messages::several_equals(definitions_file_name, line.number));
        const QStringView left = QStringView(line.text).first(equals).trimmed();
        const QStringView right = QStringView(line.text).sliced(equals + 1).trimmed();
        // The brackets are looked for in the whole line, so "x = [1]" is not stored as a variable:
        // it goes on to the head test below and fails there.
        if (!line.text.contains(u'[') || !line.text.contains(u']')) {
            store_variable(table, left.toString(), evaluator_notation(right));
            continue;
        }
        const qsizetype open = left.indexOf(u'[');
        // The "]" is searched only after the "[", so a head such as "f]x[" fails. In "f[x] = x^2"
        // the positions are 1 and 3, giving the name "f" and the argument text "x".
        const qsizetype close = open < 0 ? -1 : left.indexOf(u']', open + 1);
        if (close < 0)
            return fail(FailureKind::definitions,
                        messages::head_without_brackets(definitions_file_name, line.number));
        // A function defined again replaces the earlier definition.
        definitions.functions.insert_or_assign(
            left.first(open).trimmed().toString(),
            FunctionDef{split_arguments(left.sliced(open + 1, close - open - 1)),
                        evaluator_notation(right)});
    }

    // Stored after the file's own variables, so for a name in both the memory value wins, but in
    // the place the definitions file gave it. New names follow at the end.
    if (sources.memory_file) {
        const MemoryReading memory = read_memory_lines(*sources.memory_file);
        if (!memory.valid_utf8)
            return fail(FailureKind::definitions, messages::not_utf8(memory_file_name));
        for (MemoryVariable& variable : memory_variables(memory))
            store_variable(table, std::move(variable.name), std::move(variable.value_text));
    }
    definitions.variables = std::move(table.variables);

    add_built_in_functions(definitions.functions);
    return definitions;
}

}  // namespace velmora
