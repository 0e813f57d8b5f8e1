#include "engine/evaluator.h"

#include "engine/arithmetic.h"
#include "engine/messages.h"
#include "engine/syntax_tree.h"

#include <string>
#include <vector>

namespace velmora {
namespace {

using detail::Node;
using detail::NodeKind;

Expected<Number> apply_binary(NodeKind kind, const Number& a, const Number& b) {
    switch (kind) {
        case NodeKind::add:
            return add(a, b);
        case NodeKind::subtract:
            return subtract(a, b);
        case NodeKind::multiply:
            return multiply(a, b);
        case NodeKind::divide:
            return divide(a, b);
        case NodeKind::floor_divide:
            return floor_divide(a, b);
        case NodeKind::remainder:
            return remainder(a, b);
        default:
            return power(a, b);
    }
}

QString text_of(const detail::SyntaxTree& tree, const Node& node) {
    return QString::fromUcs4(tree.text.data() + node.token.start,
                             node.token.end - node.token.start);
}

// Computes the nodes in order on a stack of values; the first failure ends the work.
Expected<Number> compute(const detail::SyntaxTree& tree) {
    std::vector<Number> values;
    std::string literal;
    for (const Node& node : tree.nodes) {
        switch (node.kind) {
            case NodeKind::whole_literal: {
                detail::copy_ascii(tree.text, node.token, literal);
                auto value = read_whole_literal(literal);
                if (!value) return value;
                values.push_back(std::move(*value));
                break;
            }
            case NodeKind::double_literal:
                detail::copy_ascii(tree.text, node.token, literal);
                values.emplace_back(read_double_literal(literal));
                break;
            case NodeKind::name:
                return fail(FailureKind::unknown_name, messages::unknown_name(text_of(tree, node)));
            case NodeKind::negate:
                values.back() = negate(values.back());
                break;
            case NodeKind::absolute_value:
            case NodeKind::square_root: {
                if (node.argument_count != 1)
                    return fail(FailureKind::argument_count,
                                messages::argument_count(text_of(tree, node)));
                if (node.kind == NodeKind::absolute_value) {
                    values.back() = absolute_value(values.back());
                } else {
                    auto root = square_root(values.back());
                    if (!root) return root;
                    values.back() = std::move(*root);
                }
                break;
            }
            default: {
                auto result = apply_binary(node.kind, values[values.size() - 2], values.back());
                if (!result) return result;
                values.pop_back();
                values.back() = std::move(*result);
                break;
            }
        }
    }
    return std::move(values.back());
}

}  // namespace

Expected<Number> evaluate(QStringView text) {
    auto tree = detail::parse_expression(text);
    if (!tree) return std::unexpected(tree.error());
    return compute(*tree);
}

}  // namespace velmora
