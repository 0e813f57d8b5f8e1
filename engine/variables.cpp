#include "engine/variables.h"

#include "engine/evaluator.h"
#include "engine/formula_language.h"
#include "engine/messages.h"
#include "engine/number_text.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_set>

namespace velmora {
namespace {

constexpr std::int32_t no_node = -1;
constexpr std::int32_t root = 0;
constexpr std::size_t unit_count = 1 << 16;

std::uint64_t edge_key(std::int32_t node, char16_t unit) {
    return (std::uint64_t(node) << 16) | unit;
}

constexpr std::uint64_t free_slot = ~std::uint64_t(0);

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

bool starts_some_name(const NameIndex& index, char16_t unit) {
    return (index.first_units[unit / 64] >> (unit % 64) & 1) != 0;
}

// The automaton's next state after reading `unit` in state `node`.
std::int32_t step(const NameIndex& index, std::int32_t node, char16_t unit) {
    if (node == root && !starts_some_name(index, unit)) return root;
    for (;;) {
        if (const std::int32_t child = child_of(index, node, unit); child != no_node) return child;
        if (node == root) return root;
        node = index.fallback[static_cast<std::size_t>(node)];
    }
}

// The nodes ending names met in one pass: the first few inline, the others in a set.
struct MetNodes {
    std::array<std::int32_t, 16> first{};
    std::size_t count = 0;
    std::unordered_set<std::int32_t> others;
};

// Records the node; false when it was met before.
bool meet(MetNodes& met, std::int32_t node) {
    const auto first_end = met.first.begin() + static_cast<std::ptrdiff_t>(met.count);
    if (std::find(met.first.begin(), first_end, node) != first_end) return false;
    if (met.count < met.first.size()) {
        met.first[met.count++] = node;
        return true;
    }
    return met.others.insert(node).second;
}

// The first table position in (after, limit) whose name occurs in the text. Each node
// ending names is looked at once per call, so the pass is linear in the text and the
// table.
std::optional<std::int32_t> first_occurring_entry(QStringView text, const NameIndex& index,
                                                  std::int32_t after, std::int32_t limit) {
    if (index.fallback.empty() || after + 1 >= limit) return std::nullopt;
    std::optional<std::int32_t> first;
    MetNodes met;
    std::int32_t node = root;
    for (QChar unit : text) {
        node = step(index, node, unit.unicode());
        for (std::int32_t ending = index.ending[static_cast<std::size_t>(node)];
             ending != no_node && meet(met, ending);
             ending = index.shorter[static_cast<std::size_t>(ending)]) {
            for (std::int32_t entry : index.entries_ending[static_cast<std::size_t>(ending)]) {
                if (entry > after && entry < limit && (!first || entry < *first)) first = entry;
            }
        }
    }
    return first;
}

// Start of each occurrence of `name`, left to right without overlap. Qt's search spends at
// most a few comparisons per character on a short name; a long one goes through
// Knuth-Morris-Pratt, so that a name that almost matches everywhere stays linear.
template <typename Visit>
void visit_occurrences(QStringView text, QStringView name, Visit visit) {
    constexpr qsizetype short_name = 32;
    if (name.size() <= short_name) {
        for (qsizetype at = text.indexOf(name); at >= 0; at = text.indexOf(name, at + name.size()))
            visit(at);
        return;
    }
    std::vector<qsizetype> border(static_cast<std::size_t>(name.size()) + 1, 0);
    for (qsizetype i = 1, k = 0; i < name.size(); ++i) {
        while (k > 0 && name[i] != name[k]) k = border[static_cast<std::size_t>(k)];
        if (name[i] == name[k]) ++k;
        border[static_cast<std::size_t>(i) + 1] = k;
    }
    for (qsizetype i = 0, k = 0; i < text.size(); ++i) {
        while (k > 0 && text[i] != name[k]) k = border[static_cast<std::size_t>(k)];
        if (text[i] == name[k]) ++k;
        if (k == name.size()) {
            visit(i + 1 - name.size());
            k = 0;
        }
    }
}

// Every occurrence of `name`, left to right without overlap, replaced by `replacement`.
// The size of the result is known before it is built, so a huge growth is refused
// without being allocated.
Expected<QString> replace_occurrences(QStringView text, QStringView name, QStringView replacement) {
    qsizetype count = 0;
    visit_occurrences(text, name, [&](qsizetype) { ++count; });
    if (count == 0) return text.toString();
    const long long size =
        text.size() + static_cast<long long>(count) * (replacement.size() - name.size());
    if (size > max_working_text_size)
        return fail(FailureKind::overflow, messages::text_too_long(max_working_text_size));
    QString result;
    result.reserve(static_cast<qsizetype>(size));
    qsizetype done = 0;
    visit_occurrences(text, name, [&](qsizetype at) {
        result.append(text.sliced(done, at - done)).append(replacement);
        done = at + name.size();
    });
    result.append(text.sliced(done));
    return result;
}

}  // namespace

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
    make_room_for_edge(index, 0);
    std::vector<std::int32_t> depth{0};
    for (std::size_t position = 0; position < names.size(); ++position) {
        const QString& name = names[position];
        if (name.isEmpty()) continue;
        const char16_t first = name.front().unicode();
        index.first_units[first / 64] |= std::uint64_t(1) << (first % 64);
        std::int32_t node = root;
        for (QChar unit : name) {
            std::int32_t child = child_of(index, node, unit.unicode());
            if (child == no_node) {
                child = static_cast<std::int32_t>(index.entries_ending.size());
                make_room_for_edge(index, edges.size());
                store_edge(index.edge_keys, index.edge_targets, edge_key(node, unit.unicode()),
                           child);
                edges.push_back({node, unit.unicode(), child});
                index.entries_ending.emplace_back();
                depth.push_back(depth[static_cast<std::size_t>(node)] + 1);
            }
            node = child;
        }
        index.entries_ending[static_cast<std::size_t>(node)].push_back(
            static_cast<std::int32_t>(position));
    }

    // Fallbacks by increasing depth: a node's fallback is shallower than the node. Edges
    // are created parent first, so a stable sort by depth keeps that order in each depth.
    std::ranges::stable_sort(
        edges, {}, [&](const Edge& edge) { return depth[static_cast<std::size_t>(edge.child)]; });
    const std::size_t node_count = index.entries_ending.size();
    index.fallback.assign(node_count, root);
    index.shorter.assign(node_count, no_node);
    index.ending.assign(node_count, no_node);
    for (const Edge& edge : edges) {
        const auto child = static_cast<std::size_t>(edge.child);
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
        index.shorter[child] = index.ending[fallback];
        index.ending[child] =
            index.entries_ending[child].empty() ? index.shorter[child] : edge.child;
    }
    return index;
}

Expected<QString> replace_variables(QStringView text, const ResolvedVariables& variables) {
    // Entries whose names do not occur in the current text would change nothing, so only
    // the occurring ones are visited, still in table order.
    QString current;
    QStringView view = text;
    bool replaced_any = false;
    const auto limit = static_cast<std::int32_t>(variables.entries.size());
    std::int32_t after = -1;
    while (std::optional<std::int32_t> entry =
               first_occurring_entry(view, variables.names, after, limit)) {
        const ResolvedVariable& variable = variables.entries[static_cast<std::size_t>(*entry)];
        Expected<QString> replaced = replace_occurrences(view, variable.name, variable.text);
        if (!replaced) return replaced;
        current = std::move(*replaced);
        view = current;
        replaced_any = true;
        after = *entry;
    }
    return replaced_any ? current : text.toString();
}

Expected<ResolvedVariables> resolve_variables(const Variables& variables) {
    ResolvedVariables resolved;
    std::vector<QString> names;
    for (const Variable& variable : variables) names.push_back(variable.name);
    resolved.names = index_names(names);
    resolved.entries.reserve(variables.size());
    long long work = 0;
    for (const Variable& variable : variables) {
        const auto framed = [&](const Failure& inner) {
            return std::unexpected(frame_failure(messages::in_variable(variable.name), inner));
        };
        Expected<QString> text =
            replace_variables(convert_percentages(variable.value_text), resolved);
        if (!text) return framed(text.error());
        work += text->size();
        if (work > max_definitions_work)
            return framed(Failure{FailureKind::overflow,
                                  messages::definitions_work_too_long(max_definitions_work)});
        Expected<Number> value = evaluate(*text);
        if (!value) return framed(value.error());
        Expected<QString> value_text = canonical_text(*value);
        if (!value_text) return framed(value_text.error());
        resolved.entries.push_back({variable.name, std::move(*value), std::move(*value_text)});
    }
    return resolved;
}

}  // namespace velmora
