#include "engine/substitution.h"

#include "engine/messages.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <queue>
#include <utility>
#include <vector>

// replace_variables: every name of the table, in table order, replaced as a plain substring
// in the text left by the names before it. Done naively, each name that occurs costs a
// pass over the whole text; here the text is read once, and afterwards only the places
// where something changes are read again.
//
// The text is a linked list of UTF-16 units. One pass of the name automaton lists every
// occurrence of every name in the text as it stands. Replacing an occurrence kills its
// units and links the value's units in their place; the occurrences that this creates all
// hold a new unit, so the automaton reads only the new units with up to one name's length
// of context on each side. Each name, when its turn comes, takes the occurrences listed for
// it that still spell it, leftmost first and without overlap: exactly those the plain rule
// finds in the text left by the names before it.

namespace velmora {
namespace {

// The nodes of the list: its two ends, then one per unit of the text as given, in order,
// then one per unit of the values linked in, as they come.
constexpr std::int32_t head = 0;  // before the first unit
constexpr std::int32_t tail = 1;  // after the last unit
constexpr std::int32_t first_text_node = 2;
constexpr std::int32_t dead = -2;  // the `prev` of a replaced unit

// The node of the text's unit at `index`, and back.
std::int32_t node_of_text_index(qsizetype index) {
    return static_cast<std::int32_t>(index + first_text_node);
}
qsizetype text_index_of_node(std::int32_t node) {
    return node - first_text_node;
}

constexpr std::uint64_t order_span = std::uint64_t(1) << 62;
// A unit of the list costs its memory (some twenty bytes, written once) on top of the work
// of reading it: it is charged as that many characters of work, which also bounds the
// memory the list may take.
constexpr long long list_unit_work = 8;

// The text as a list; `order` grows along the list, so that places can be compared.
struct UnitList {
    std::vector<char16_t> units;
    std::vector<std::int32_t> next;
    std::vector<std::int32_t> prev;  // dead once the unit is replaced
    std::vector<std::uint64_t> order;
    long long size = 0;  // units in the list
};

// An occurrence of the name at table position `entry`, starting at unit `start`.
using Occurrence = std::pair<std::int32_t, std::int32_t>;

struct Substitution {
    const ResolvedVariables& variables;
    std::int32_t limit;  // table positions at or past it are not replaced
    EvaluationBudget& budget;
    UnitList list;
    std::vector<Occurrence> first_found;  // in the text as given, by entry then place
    std::priority_queue<Occurrence, std::vector<Occurrence>, std::greater<>> found_later;
};

Expected<void> spend(Substitution& s, long long units) {
    return spend_work(s.budget, units, WorkKind::substitution);
}

UnitList list_of(QStringView text) {
    UnitList list;
    const auto count = static_cast<std::size_t>(node_of_text_index(text.size()));
    // Room for the values of a few replacements before the first growth.
    const std::size_t capacity = count + count / 2 + 256;
    list.units.reserve(capacity);
    list.next.reserve(capacity);
    list.prev.reserve(capacity);
    list.order.reserve(capacity);
    list.units.resize(count);
    list.next.resize(count);
    list.prev.resize(count);
    list.order.resize(count);
    const std::uint64_t spacing = order_span / (static_cast<std::uint64_t>(text.size()) + 1);
    for (std::int32_t node = first_text_node; node < std::ssize(list.units); ++node) {
        const qsizetype index = text_index_of_node(node);
        list.units[static_cast<std::size_t>(node)] = text[index].unicode();
        list.order[static_cast<std::size_t>(node)] =
            static_cast<std::uint64_t>(index + 1) * spacing;
    }
    for (std::size_t node = 1; node + 1 < count; ++node) {
        list.next[node] = static_cast<std::int32_t>(node + 1);
        list.prev[node + 1] = static_cast<std::int32_t>(node);
    }
    // head -> first_text_node -> ... -> count - 1 -> tail
    const bool has_units = !text.isEmpty();
    list.next[head] = has_units ? first_text_node : tail;
    if (has_units) list.prev[first_text_node] = head;
    list.next[count - 1] = tail;
    list.prev[tail] = static_cast<std::int32_t>(count - 1);
    if (!has_units) list.prev[tail] = head;
    list.prev[head] = head;
    list.next[tail] = tail;
    list.order[head] = 0;
    list.order[tail] = std::numeric_limits<std::uint64_t>::max();
    list.size = text.size();
    return list;
}

// Spreads the order of the whole list again when a gap is too narrow for a value.
void renumber(UnitList& list, std::uint64_t room) {
    const std::uint64_t spacing =
        order_span / (static_cast<std::uint64_t>(list.size) + 1) + room + 1;
    std::uint64_t order = 0;
    for (std::int32_t node = list.next[head]; node != tail; node = list.next[node])
        list.order[static_cast<std::size_t>(node)] = order += spacing;
}

// The last unit of the occurrence of `name` starting at the living unit `start`, or -1
// when the list no longer spells the name there.
std::int32_t spelled_until(const UnitList& list, std::int32_t start, QStringView name) {
    std::int32_t node = start;
    for (qsizetype i = 0;; ++i) {
        if (node == tail || list.units[static_cast<std::size_t>(node)] != name[i].unicode())
            return -1;
        if (i + 1 == name.size()) return node;
        node = list.next[static_cast<std::size_t>(node)];
    }
}

// Lists the occurrences of names after `entry` that hold a unit of [first, last], reading
// it with a name's length of context on each side (first == -1: nothing was inserted
// between `before` and `after`, which now touch).
Expected<void> find_new_occurrences(Substitution& s, std::int32_t entry, std::int32_t before,
                                    std::int32_t first, std::int32_t last, std::int32_t after) {
    const NameIndex& index = s.variables.names;
    const UnitList& list = s.list;
    const qsizetype context = index.longest - 1;
    std::vector<std::int32_t> window;
    for (std::int32_t node = before; node != head && std::ssize(window) < context;
         node = list.prev[static_cast<std::size_t>(node)])
        window.push_back(node);
    std::ranges::reverse(window);
    const auto new_start = std::ssize(window);
    for (std::int32_t node = first; first >= 0; node = list.next[static_cast<std::size_t>(node)]) {
        window.push_back(node);
        if (node == last) break;
    }
    const auto new_end = std::ssize(window);
    for (std::int32_t node = after; node != tail && std::ssize(window) - new_end < context;
         node = list.next[static_cast<std::size_t>(node)])
        window.push_back(node);

    long long found = 0;
    std::int32_t state = name_index_root;
    for (qsizetype i = 0; i < std::ssize(window); ++i) {
        state =
            next_state(index, state,
                       list.units[static_cast<std::size_t>(window[static_cast<std::size_t>(i)])]);
        if (i + 1 <= new_start) continue;
        for_each_name_ending(index, state, [&](std::int32_t position, std::int32_t length) {
            const qsizetype start = i + 1 - length;
            if (position > entry && position < s.limit && start < new_end) {
                s.found_later.emplace(position, window[static_cast<std::size_t>(start)]);
                ++found;
            }
        });
    }
    return spend(s, std::ssize(window) + found);
}

// Replaces the occurrence [start, end] by `value`, then lists what that creates.
Expected<void> replace_occurrence(Substitution& s, std::int32_t entry, std::int32_t start,
                                  std::int32_t end, QStringView value) {
    UnitList& list = s.list;
    const std::int32_t before = list.prev[static_cast<std::size_t>(start)];
    const std::int32_t after = list.next[static_cast<std::size_t>(end)];
    for (std::int32_t node = start;; node = list.next[static_cast<std::size_t>(node)]) {
        list.prev[static_cast<std::size_t>(node)] = dead;
        --list.size;
        if (node == end) break;
    }
    const auto count = static_cast<std::uint64_t>(value.size());
    if (list.order[static_cast<std::size_t>(after)] -
            list.order[static_cast<std::size_t>(before)] <=
        count) {
        renumber(list, count);
        if (auto spent = spend(s, list.size); !spent) return spent;
    }
    const std::uint64_t low = list.order[static_cast<std::size_t>(before)];
    const std::uint64_t step = (list.order[static_cast<std::size_t>(after)] - low) / (count + 1);
    std::int32_t previous = before;
    std::int32_t first = -1;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const auto node = static_cast<std::int32_t>(list.units.size());
        list.units.push_back(value[i].unicode());
        list.order.push_back(low + step * static_cast<std::uint64_t>(i + 1));
        list.prev.push_back(previous);
        list.next.push_back(tail);
        list.next[static_cast<std::size_t>(previous)] = node;
        if (first < 0) first = node;
        previous = node;
    }
    list.next[static_cast<std::size_t>(previous)] = after;
    list.prev[static_cast<std::size_t>(after)] = previous;
    list.size += value.size();
    if (auto spent = spend(s, value.size() * list_unit_work); !spent) return spent;
    return find_new_occurrences(s, entry, before, first, first < 0 ? -1 : previous, after);
}

// The turn of the name at `entry`: the listed places that still spell it, leftmost first,
// each taken unless it overlaps the one taken before. A place that overlaps is passed over
// unread, so that a long name met at every unit costs no more than the text.
Expected<void> replace_entry(Substitution& s, std::int32_t entry,
                             std::vector<std::int32_t>& starts) {
    const ResolvedVariable& variable = s.variables.entries[static_cast<std::size_t>(entry)];
    const QStringView name = variable.name;
    const std::vector<std::uint64_t>& order = s.list.order;
    std::ranges::sort(starts, {},
                      [&](std::int32_t start) { return order[static_cast<std::size_t>(start)]; });
    std::vector<std::pair<std::int32_t, std::int32_t>> taken;  // start, end
    std::uint64_t free_from = 0;
    long long read = 0;
    for (std::int32_t start : starts) {
        if (s.list.prev[static_cast<std::size_t>(start)] == dead ||
            order[static_cast<std::size_t>(start)] <= free_from)
            continue;
        read += name.size();
        const std::int32_t end = spelled_until(s.list, start, name);
        if (end < 0) continue;
        taken.emplace_back(start, end);
        free_from = order[static_cast<std::size_t>(end)];
    }
    if (auto spent = spend(s, std::ssize(starts) + read); !spent) return spent;
    const long long growth = variable.text.size() - name.size();
    if (s.list.size + std::ssize(taken) * growth > max_working_text_size)
        return fail(FailureKind::overflow, messages::text_too_long(max_working_text_size));
    for (const auto& [start, end] : taken)
        if (auto replaced = replace_occurrence(s, entry, start, end, variable.text); !replaced)
            return replaced;
    return {};
}

QString text_of(const UnitList& list) {
    QString text(static_cast<qsizetype>(list.size), Qt::Uninitialized);
    QChar* out = text.data();
    for (std::int32_t node = list.next[head]; node != tail;
         node = list.next[static_cast<std::size_t>(node)])
        *out++ = QChar(list.units[static_cast<std::size_t>(node)]);
    return text;
}

// Whether the value inserted in place of [start, end) of `text`, read with `context` units
// of the text on each side, makes a name after `entry` appear across it.
bool makes_new_occurrence(const Substitution& s, QStringView text, qsizetype start, qsizetype end,
                          std::int32_t entry, qsizetype context, QString& window) {
    const NameIndex& index = s.variables.names;
    const QStringView value = s.variables.entries[static_cast<std::size_t>(entry)].text;
    const qsizetype left = std::max<qsizetype>(0, start - context);
    const qsizetype right = std::min(text.size(), end + context);
    window.clear();
    window.append(text.sliced(left, start - left))
        .append(value)
        .append(text.sliced(end, right - end));
    const qsizetype new_start = start - left;
    const qsizetype new_end = new_start + value.size();
    bool found = false;
    std::int32_t state = name_index_root;
    for (qsizetype i = 0; i < window.size() && !found; ++i) {
        state = next_state(index, state, window[i].unicode());
        if (i < new_start) continue;
        for_each_name_ending(index, state, [&](std::int32_t position, std::int32_t length) {
            if (position > entry && position < s.limit && i + 1 - length < new_end) found = true;
        });
    }
    return found;
}

// The common case done without the list: when no two replacements come within a name's
// length of each other and no value makes a name appear with the text around it, every
// name meets only units of the text as given, and one pass writes the result. nullopt when
// that does not hold.
std::optional<Expected<QString>> replace_apart(Substitution& s, QStringView text) {
    struct Replaced {
        qsizetype start;
        qsizetype end;
        std::int32_t entry;
    };
    const qsizetype context = s.variables.names.longest - 1;
    std::vector<bool> replaced_unit(static_cast<std::size_t>(text.size()), false);
    const auto untouched = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = std::max<qsizetype>(0, from); i < std::min(to, text.size()); ++i)
            if (replaced_unit[static_cast<std::size_t>(i)]) return false;
        return true;
    };
    std::vector<Replaced> replaced;
    long long size = text.size();
    long long read = 0;
    QString window;
    for (std::size_t k = 0; k < s.first_found.size();) {
        const std::int32_t entry = s.first_found[k].first;
        const ResolvedVariable& variable = s.variables.entries[static_cast<std::size_t>(entry)];
        const qsizetype length = variable.name.size();
        const std::size_t first_taken = replaced.size();
        qsizetype free_from = 0;
        for (; k < s.first_found.size() && s.first_found[k].first == entry; ++k) {
            const qsizetype start = text_index_of_node(s.first_found[k].second);
            if (start < free_from) continue;
            read += length;
            if (!untouched(start, start + length)) continue;
            replaced.push_back({start, start + length, entry});
            free_from = start + length;
        }
        size += (std::ssize(replaced) - static_cast<long long>(first_taken)) *
                (variable.text.size() - length);
        if (size > max_working_text_size)
            return fail(FailureKind::overflow, messages::text_too_long(max_working_text_size));
        for (std::size_t r = first_taken; r < replaced.size(); ++r) {
            const Replaced& taken = replaced[r];
            if (!untouched(taken.start - context, taken.start) ||
                !untouched(taken.end, taken.end + context))
                return std::nullopt;
            for (qsizetype i = taken.start; i < taken.end; ++i)
                replaced_unit[static_cast<std::size_t>(i)] = true;
            if (makes_new_occurrence(s, text, taken.start, taken.end, entry, context, window))
                return std::nullopt;
            read += 2 * context + variable.text.size();
        }
        if (auto spent = spend(s, read); !spent) return std::unexpected(spent.error());
        read = 0;
    }
    std::ranges::sort(replaced, {}, &Replaced::start);
    QString result;
    result.reserve(static_cast<qsizetype>(size));
    qsizetype copied = 0;
    for (const Replaced& taken : replaced) {
        result.append(text.sliced(copied, taken.start - copied))
            .append(s.variables.entries[static_cast<std::size_t>(taken.entry)].text);
        copied = taken.end;
    }
    result.append(text.sliced(copied));
    if (auto spent = spend(s, result.size()); !spent) return std::unexpected(spent.error());
    return result;
}

// The replaced text, or nullopt when no name occurs and the text stays as it is.
Expected<std::optional<QString>> substitute(QStringView text, const ResolvedVariables& variables,
                                            EvaluationBudget& budget) {
    const NameIndex& index = variables.names;
    const auto limit = static_cast<std::int32_t>(variables.entries.size());
    if (auto spent = spend_work(budget, text.size(), WorkKind::substitution); !spent)
        return std::unexpected(spent.error());
    if (index.fallback.empty() || limit == 0) return std::nullopt;

    std::vector<Occurrence> found;
    std::int32_t state = name_index_root;
    const long long room = max_evaluation_work - budget.work;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (state == name_index_root && !starts_some_name(index, unit)) continue;
        state = next_state(index, state, unit);
        for_each_name_ending(index, state, [&](std::int32_t position, std::int32_t length) {
            if (position < limit) found.emplace_back(position, node_of_text_index(i + 1 - length));
        });
        if (std::ssize(found) > room) break;
    }
    if (found.empty()) return std::nullopt;
    if (auto spent = spend_work(budget, std::ssize(found), WorkKind::substitution); !spent)
        return std::unexpected(spent.error());
    std::ranges::sort(found);

    Substitution s{variables, limit, budget, {}, std::move(found), {}};
    if (std::optional<Expected<QString>> apart = replace_apart(s, text)) {
        if (!*apart) return std::unexpected(apart->error());
        return std::move(**apart);
    }
    if (auto spent = spend(s, text.size() * list_unit_work); !spent)
        return std::unexpected(spent.error());
    s.list = list_of(text);
    std::size_t next_first = 0;
    std::vector<std::int32_t> starts;
    for (;;) {
        std::int32_t entry = limit;
        if (next_first < s.first_found.size()) entry = s.first_found[next_first].first;
        if (!s.found_later.empty()) entry = std::min(entry, s.found_later.top().first);
        if (entry == limit) break;
        starts.clear();
        for (; next_first < s.first_found.size() && s.first_found[next_first].first == entry;
             ++next_first)
            starts.push_back(s.first_found[next_first].second);
        for (; !s.found_later.empty() && s.found_later.top().first == entry; s.found_later.pop())
            starts.push_back(s.found_later.top().second);
        if (auto replaced = replace_entry(s, entry, starts); !replaced)
            return std::unexpected(replaced.error());
    }
    if (auto spent = spend(s, s.list.size); !spent) return std::unexpected(spent.error());
    return text_of(s.list);
}

}  // namespace

Expected<QString> replace_variables(QStringView text, const ResolvedVariables& variables,
                                    EvaluationBudget& budget) {
    Expected<std::optional<QString>> replaced = substitute(text, variables, budget);
    if (!replaced) return std::unexpected(replaced.error());
    return replaced->has_value() ? std::move(**replaced) : text.toString();
}

Expected<QString> replace_variables(QStringView text, const ResolvedVariables& variables) {
    EvaluationBudget budget;
    return replace_variables(text, variables, budget);
}

Expected<QString> replace_variables(QString&& text, const ResolvedVariables& variables,
                                    EvaluationBudget& budget) {
    Expected<std::optional<QString>> replaced = substitute(text, variables, budget);
    if (!replaced) return std::unexpected(replaced.error());
    return replaced->has_value() ? std::move(**replaced) : std::move(text);
}

}  // namespace velmora
