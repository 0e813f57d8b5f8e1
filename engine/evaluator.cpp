#include "engine/evaluator.h"

#include "engine/arithmetic.h"
#include "engine/characters.h"
#include "engine/messages.h"
#include "engine/number_literal.h"
#include "engine/syntax_tree.h"
#include "engine/tokenizer.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace velmora {
namespace {

using detail::Node;
using detail::NodeKind;

QString text_of(std::u32string_view text, const Node& node) {
    return QString::fromUcs4(text.data() + node.start, node.end - node.start);
}

// Work on whole numbers grows with their length (a division of two numbers of 100,000
// digits takes milliseconds), so each operation meeting a large whole number spends the
// bit length of the largest number it meets on the evaluation's budget. Numbers of a few
// hundred digits or less are not counted: reading the text that makes them is.
constexpr long large_whole_bits = 4096;

// Bit length of a whole number, or 0 for a double or a whole number too short to count.
long large_bits_of(const Number& n) {
    if (!n.is_whole()) return 0;
    const mpz_srcptr z = n.whole().get_mpz_t();
    if (static_cast<long>(mpz_size(z)) * GMP_NUMB_BITS <= large_whole_bits) return 0;
    return static_cast<long>(mpz_sizeinbase(z, 2));
}

// Computes the nodes as they come on a stack of values.
struct Computation {
    std::u32string_view text;
    std::vector<Number> values;
    std::string literal;
    EvaluationBudget& budget;
};

Expected<void> charge_whole_work(Computation& c, long bits) {
    if (bits <= large_whole_bits) return {};
    return spend_work(c.budget, bits, WorkKind::whole_numbers);
}

void copy_ascii(std::u32string_view text, const Node& node, std::string& out) {
    out.resize(static_cast<std::size_t>(node.end - node.start));
    for (qsizetype i = node.start; i < node.end; ++i)
        out[i - node.start] = static_cast<char>(text[i]);
}

Expected<void> replace_top(std::vector<Number>& values, Expected<Number>&& result) {
    if (!result) return std::unexpected(result.error());
    values.back() = std::move(*result);
    return {};
}

using BinaryOperator = Expected<Number> (*)(const Number&, const Number&);

// The two values on top of the stack replaced by `apply` of them.
Expected<void> compute_binary(Computation& c, BinaryOperator apply) {
    std::vector<Number>& values = c.values;
    const Number& a = values[values.size() - 2];
    const Number& b = values.back();
    auto result = apply(a, b);
    const long bits =
        std::max({large_bits_of(a), large_bits_of(b), result ? large_bits_of(*result) : 0L});
    values.pop_back();
    if (auto replaced = replace_top(values, std::move(result)); !replaced) return replaced;
    return charge_whole_work(c, bits);
}

Expected<void> compute(Computation& c, const Node& node) {
    std::vector<Number>& values = c.values;
    switch (node.kind) {
        case NodeKind::whole_literal: {
            copy_ascii(c.text, node, c.literal);
            auto value = read_whole_literal(c.literal);
            if (!value) return std::unexpected(value.error());
            values.push_back(std::move(*value));
            return charge_whole_work(c, large_bits_of(values.back()));
        }
        case NodeKind::double_literal:
            copy_ascii(c.text, node, c.literal);
            values.emplace_back(read_double_literal(c.literal));
            return {};
        case NodeKind::name:
            return fail(FailureKind::unknown_name, messages::unknown_name(text_of(c.text, node)));
        case NodeKind::negate:
            values.back() = negate(values.back());
            return {};
        case NodeKind::absolute_value:
        case NodeKind::square_root:
            // The arguments are computed first, as for any call; all but the first are
            // dropped once computed (drop_argument).
            if (node.argument_count != 1)
                return fail(FailureKind::argument_count,
                            messages::argument_count(text_of(c.text, node)));
            if (node.kind == NodeKind::absolute_value) {
                values.back() = absolute_value(values.back());
                return {};
            }
            return replace_top(values, square_root(values.back()));
        case NodeKind::drop_argument:
            values.pop_back();
            return {};
        case NodeKind::add:
            return compute_binary(c, add);
        case NodeKind::subtract:
            return compute_binary(c, subtract);
        case NodeKind::multiply:
            return compute_binary(c, multiply);
        case NodeKind::divide:
            return compute_binary(c, divide);
        case NodeKind::floor_divide:
            return compute_binary(c, floor_divide);
        case NodeKind::remainder:
            return compute_binary(c, remainder);
        case NodeKind::power:
            return compute_binary(c, power);
    }
    std::unreachable();
}

}  // namespace

Expected<Number> evaluate(QStringView text) {
    EvaluationBudget budget;
    return evaluate(text, budget);
}

Expected<Number> evaluate(QStringView text, EvaluationBudget& budget) {
    if (auto spent = spend_work(budget, text.size(), WorkKind::evaluation); !spent)
        return std::unexpected(spent.error());
    const std::u32string points = decode_code_points(text);
    // The whole text is checked before anything is computed: a syntax failure anywhere
    // wins over any failure of the arithmetic. The nodes of a short text are kept from
    // that first walk; a long one is walked again rather than held in memory.
    constexpr std::size_t kept_nodes_limit = 1024;
    std::vector<Node> nodes;
    bool nodes_kept = true;
    auto keep = [&](const Node& node) -> Expected<void> {
        if (!nodes_kept) return {};
        if (nodes.size() == kept_nodes_limit) {
            nodes_kept = false;
            nodes = {};
        } else {
            nodes.push_back(node);
        }
        return {};
    };
    if (auto checked = detail::walk_syntax_tree(points, keep); !checked)
        return std::unexpected(checked.error());

    Computation computation{points, {}, {}, budget};
    computation.values.reserve(16);
    if (nodes_kept) {
        for (const Node& node : nodes) {
            if (auto computed = compute(computation, node); !computed)
                return std::unexpected(computed.error());
        }
    } else if (auto computed = detail::walk_syntax_tree(
                   points, [&](const Node& node) { return compute(computation, node); });
               !computed) {
        return std::unexpected(computed.error());
    }
    return std::move(computation.values.back());
}

}  // namespace velmora
