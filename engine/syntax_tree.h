#pragma once

#include "engine/failure.h"
#include "engine/tokenizer.h"

#include <string>
#include <vector>

namespace velmora::detail {

enum class NodeKind {
    whole_literal,
    double_literal,
    name,  // any name but the built-in calls: fails with unknown_name when reached
    negate,
    add,
    subtract,
    multiply,
    divide,
    floor_divide,
    remainder,
    power,
    absolute_value,
    square_root,
};

// One node of the tree; literals and names refer to their characters in the text, calls
// carry the number of arguments written.
struct Node {
    NodeKind kind;
    Token token;
    int argument_count = 0;
};

// The syntax tree in postfix order: every node comes after its operands, the left operand
// before the right one, so computing the nodes in order computes left before right.
struct SyntaxTree {
    std::u32string text;
    std::vector<Node> nodes;
};

// Parses the whole text without recursion. Nesting of parentheses, calls, unary signs and
// right-associated powers beyond max_nesting_depth is a syntax failure.
//   "1+2*3" -> 1 2 3 multiply add;  "-2**2" -> 2 2 power negate
Expected<SyntaxTree> parse_expression(QStringView text);

}  // namespace velmora::detail
