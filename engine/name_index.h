#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace velmora {

// Where the names of a table occur in a text, found in one pass over the text whatever
// the size of the table and the length of the names: an Aho-Corasick automaton over the
// names' UTF-16 units (a substring on UTF-16 is a substring on code points).
struct NameIndex {
    // The trie's edges in an open-addressing table: key node << 16 | unit (all ones when the
    // slot is free), target the child node.
    std::vector<std::uint64_t> edge_keys;
    std::vector<std::int32_t> edge_targets;
    std::vector<std::int32_t> fallback;  // node -> longest proper suffix that is a node
    std::vector<std::int32_t> shorter;   // node -> longest suffix node ending some name, or -1
    std::vector<std::int32_t> ending;    // node -> itself when it ends names, else shorter
    std::vector<std::int32_t> depth;     // node -> length of the text it stands for
    std::vector<std::vector<std::int32_t>> entries_ending;  // node -> table positions
    std::vector<std::uint64_t> first_units;                 // bit set of the names' first unit
    qsizetype longest = 0;                                  // length of the longest name
};

inline constexpr std::int32_t name_index_root = 0;

// The names of a table in its order (empty names are left out): index i is position i.
NameIndex index_names(const std::vector<QString>& names);

// Whether some name begins with `unit`: at the root, any other unit leaves the automaton
// where it is, which a scan tells without a call.
inline bool starts_some_name(const NameIndex& index, char16_t unit) {
    return (index.first_units[unit / 64] >> (unit % 64) & 1) != 0;
}

// The automaton's state after reading `unit` in state `node` (name_index_root at the start).
std::int32_t next_state(const NameIndex& index, std::int32_t node, char16_t unit);

// Calls visit(position, length) for every table position whose name ends at the last unit
// read, `node` being the state after it; longest names first.
template <typename Visit>
void for_each_name_ending(const NameIndex& index, std::int32_t node, Visit&& visit) {
    for (std::int32_t ending = index.ending[static_cast<std::size_t>(node)]; ending >= 0;
         ending = index.shorter[static_cast<std::size_t>(ending)]) {
        const std::int32_t length = index.depth[static_cast<std::size_t>(ending)];
        for (std::int32_t position : index.entries_ending[static_cast<std::size_t>(ending)])
            visit(position, length);
    }
}

}  // namespace velmora
