/*
 * Builds an Aho-Corasick automaton from a list of names and steps it one UTF-16 unit at a time.
 * index_names grows the trie first, then derives the fallback and ending links from it; next_state
 * only reads the finished index, and a scan passes each returned state to the next call. Both find
 * edges in one open-addressing table, whose lookups end only because some slots stay free.
 */
#include "engine/name_index.h"

#include <algorithm>

namespace velmora {
namespace {

constexpr std::int32_t no_node = -1;
constexpr std::int32_t root = 0;
constexpr std::size_t unit_count = 1 << 16;

// The unit fills the low 16 bits and the node the bits above, so pairs never collide: node 3 with
// unit 65 gives 3 * 65536 + 65 = 196673.
std::uint64_t edge_key(std::int32_t node, char16_t unit) {
    return (std::uint64_t(node) << 16) | unit;
}

// Node numbers are non-negative 32-bit values, so a real key stays below 2^47 and cannot equal
// this marker.
constexpr std::uint64_t free_slot = ~std::uint64_t(0);

// Masking replaces a modulo, which requires a power-of-two table size.
std::size_t first_slot(std::uint64_t key, std::size_t mask) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> 32) & mask;
}

std::int32_t child_of(const NameIndex& index, std::int32_t node, char16_t unit) {
    const std::uint64_t key = edge_key(node, unit);
    const std::size_t mask = index.edge_keys.size() - 1;
    for (std::size_t slot = first_slot(key, mask);; slot = (slot + 1) & mask) {
        if (index.edge_keys[slot] == key) return index.edge_targets[slot];
        if (index.edge_keys[slot] == free_slot) return no_node;
    }
}

// The key must be absent and a slot free: duplicates are not detected, and a full table would loop
// forever.
void store_edge(std::vector<std::uint64_t>& keys, std::vector<std::int32_t>& targets,
                std::uint64_t key, std::int32_t target) {
    const std::size_t mask = keys.size() - 1;
    std::size_t slot = first_slot(key, mask);
    while (keys[slot] != free_slot) slot = (slot + 1) & mask;
    keys[slot] = key;
    targets[slot] = target;
}

// Room for one more edge, the table kept at most half full.
void make_room_for_edge(NameIndex& index, std::size_t edge_count) {
    // 64 slots take 32 edges; the 33rd needs 66 and doubles the table. Every edge is then stored
    // again, since its slot depends on the mask.
    if ((edge_count + 1) * 2 <= index.edge_keys.size()) return;
    std::vector<std::uint64_t> keys(std::max<std::size_t>(64, index.edge_keys.size() * 2),
                                    free_slot);
    std::vector<std::int32_t> targets(keys.size(), no_node);
    for (std::size_t slot = 0; slot < index.edge_keys.size(); ++slot)
        if (index.edge_keys[slot] != free_slot)
            store_edge(keys, targets, index.edge_keys[slot], index.edge_targets[slot]);
    index.edge_keys = std::move(keys);
    index.edge_targets = std::move(targets);
}

}  // namespace

std::int32_t next_state(const NameIndex& index, std::int32_t node, char16_t unit) {
    if (node == root && !starts_some_name(index, unit)) return root;
    for (;;) {
        if (const std::int32_t child = child_of(index, node, unit); child != no_node) return child;
        if (node == root) return root;
        // Each fallback is strictly shallower, so the loop reaches the root at the latest.
        node = index.fallback[static_cast<std::size_t>(node)];
    }
}

NameIndex index_names(const std::vector<QString>& names) {
    struct Edge {
        std::int32_t parent;
        char16_t unit;
        std::int32_t child;
    };
    std::vector<Edge> edges;
    NameIndex index;
    index.entries_ending.emplace_back();  // the root
    index.first_units.assign(unit_count / 64, 0);
    // Must come before the first child_of, which cannot probe an empty table.
    make_room_for_edge(index, 0);
    index.depth.push_back(0);
    for (std::size_t position = 0; position < names.size(); ++position) {
        const QString& name = names[position];
        if (name.isEmpty()) continue;
        index.longest = std::max(index.longest, name.size());
        const char16_t first = name.front().unicode();
        index.first_units[first / 64] |= std::uint64_t(1) << (first % 64);
        std::int32_t node = root;
        for (QChar unit : name) {
            std::int32_t child = child_of(index, node, unit.unicode());
            if (child == no_node) {
                // A node's number is its index in entries_ending, so depth must grow in step with
                // it.
                child = static_cast<std::int32_t>(index.entries_ending.size());
                make_room_for_edge(index, edges.size());
                store_edge(index.edge_keys, index.edge_targets, edge_key(node, unit.unicode()),
                           child);
                edges.push_back({node, unit.unicode(), child});
                index.entries_ending.emplace_back();
                index.depth.push_back(index.depth[static_cast<std::size_t>(node)] + 1);
            }
            node = child;
        }
        // Duplicate names end at the same node, which lists each of their positions.
        index.entries_ending[static_cast<std::size_t>(node)].push_back(
            static_cast<std::int32_t>(position));
    }

    // Fallbacks by increasing depth: a node's fallback is shallower than the node. Edges
    // are created parent first, so a stable sort by depth keeps that order in each depth.
    std::ranges::stable_sort(edges, {}, [&](const Edge& edge) {
        return index.depth[static_cast<std::size_t>(edge.child)];
    });
    const std::size_t node_count = index.entries_ending.size();
    index.fallback.assign(node_count, root);
    index.shorter.assign(node_count, no_node);
    index.ending.assign(node_count, no_node);
    for (const Edge& edge : edges) {
        const auto child = static_cast<std::size_t>(edge.child);
        // Depth-one nodes keep the root as fallback; searching from the root would find the node
        // itself. With "abc" and "bc", the parent "ab" falls back to "b", whose edge "c" makes
        // "bc" the fallback of "abc".
        if (edge.parent != root) {
            std::int32_t node = index.fallback[static_cast<std::size_t>(edge.parent)];
            for (;;) {
                if (const std::int32_t next = child_of(index, node, edge.unit); next != no_node) {
                    index.fallback[child] = next;
                    break;
                }
                if (node == root) break;
                node = index.fallback[static_cast<std::size_t>(node)];
            }
        }
        const auto fallback = static_cast<std::size_t>(index.fallback[child]);
        // The fallback's ending is already final because shallower nodes come first; for the root
        // it stays no_node, which ends the chain.
        index.shorter[child] = index.ending[fallback];
        index.ending[child] =
            index.entries_ending[child].empty() ? index.shorter[child] : edge.child;
    }
    return index;
}

}  // namespace velmora
