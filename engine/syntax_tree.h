#pragma once

#include "engine/failure.h"

#include <QtGlobal>

#include <functional>
#include <string_view>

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
    drop_argument,  // after each argument of a call but the first, once computed
};

// One node of the syntax tree. Literals, names and calls refer to their characters
// [start, end) in the text; calls carry the number of arguments written.
struct Node {
    NodeKind kind;
    int argument_count = 0;
    qsizetype start = 0;
    qsizetype end = 0;
};

using NodeReceiver = std::function<Expected<void>(const Node&)>;

// Parses the whole text (code points) without recursion and hands the nodes of its syntax
// tree to `receive` in postfix order: every node after its operands, the left operand
// before the right one, so that computing them in order computes left before right. The
// first failure, of the syntax or of `receive`, ends the walk and is returned. Nesting of
// parentheses, calls, unary signs and right-associated powers beyond max_nesting_depth is
// a syntax failure.
//   "1+2*3" -> 1 2 3 multiply add;  "-2**2" -> 2 2 power negate
Expected<void> walk_syntax_tree(std::u32string_view text, const NodeReceiver& receive);

}  // namespace velmora::detail
