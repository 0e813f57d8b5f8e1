#pragma once

#include "engine/budget.h"
#include "engine/definitions.h"
#include "engine/number.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace velmora {

struct ResolvedVariable {
    QString name;
    Number value;
    QString text;  // canonical text of value, the text substituted for the name
};

// Which names of a table occur in a text, found in one pass over the text whatever the
// size of the table and the length of the names: an Aho-Corasick automaton over the
// names' UTF-16 units (a substring on UTF-16 is a substring on code points).
struct NameIndex {
    // The trie's edges in an open-addressing table: key node << 16 | unit (all ones when the
    // slot is free), target the child node.
    std::vector<std::uint64_t> edge_keys;
    std::vector<std::int32_t> edge_targets;
    std::vector<std::int32_t> fallback;  // node -> longest proper suffix that is a node
    std::vector<std::int32_t> shorter;   // node -> longest suffix node ending some name, or -1
    std::vector<std::int32_t> ending;    // node -> itself when it ends names, else shorter
    std::vector<std::vector<std::int32_t>> entries_ending;  // node -> table positions
    std::vector<std::uint64_t> first_units;                 // bit set of the names' first unit
};

// The names of a table in its order (empty names are left out): index i is position i.
NameIndex index_names(const std::vector<QString>& names);

// The variables computed for one evaluation, in order. `names` indexes the names of
// the entries, and may already hold those of entries still to come: a name counts only
// once its entry exists.
struct ResolvedVariables {
    std::vector<ResolvedVariable> entries;
    NameIndex names;
};

// Computes the variables in order, each seeing only those before it. Failure:
// "Erreur dans la variable " + name + ": " + the inner description.
Expected<ResolvedVariables> resolve_variables(const Variables& variables);

// Replaces every occurrence of each name, as a plain substring, in table order, by the
// value's canonical text (no parentheses). Entries with an empty name are skipped.
// Overflow failure when the text would grow past max_working_text_size.
//   with x = -3: "2-x" -> "2--3";  with e = 2 after a = 1e-05: "a" -> "12-05"
Expected<QString> replace_variables(QStringView text, const ResolvedVariables& variables);

}  // namespace velmora
