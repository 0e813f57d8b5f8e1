/*
 * Turns an expression into postfix nodes with an explicit stack instead of recursion.
 * walk_syntax_tree alternates between two states: read_operand takes what may begin an operand,
 * read_operator what may follow one. Operators wait on the parser's stack until an operator that
 * binds no tighter, a comma, a closing parenthesis or the end pops them and sends them to the
 * receiver. One token is read ahead, and a step that goes on leaves the next unhandled token in
 * `token`. A failure stops the walk at once, when earlier nodes may already have been delivered.
 */
#include "engine/syntax_tree.h"

#include "engine/budget.h"
#include "engine/messages.h"
#include "engine/tokenizer.h"

#include <vector>

namespace velmora::detail {
namespace {

// Longest piece of the text quoted in a syntax failure.
constexpr qsizetype quoted_token_limit = 20;

// A higher number binds tighter. The signs stand between "*" and "**", so "-2*3" negates 2 before
// multiplying, while "-2**2" negates the power. All four are above 0, the level that pops every
// waiting operator.
constexpr int additive = 1;
constexpr int multiplicative = 2;
constexpr int unary_sign = 3;
constexpr int power_level = 4;

// The order matters: is_operator takes everything from unary_minus on as an operator, so open and
// call must stay in front of it.
enum class PendingKind { open, call, unary_minus, unary_plus, binary };

// A parenthesis, call or operator waiting on the stack for what follows it.
struct Pending {
    PendingKind kind;
    NodeKind node = NodeKind::add;
    int precedence = 0;
    // Arguments of a call completed so far, raised at each comma and at the closing parenthesis.
    int argument_count = 0;
    bool builtin = false;
    Token name;  // of a call
};

bool is_operator(const Pending& p) {
    return p.kind >= PendingKind::unary_minus;
}

// Tells which entries count towards the nesting limit. Left-associative operators are popped by
// the next one of their level, so they cannot pile up and are left out; signs, powers, parentheses
// and calls can.
bool nests(const Pending& p) {
    return p.kind != PendingKind::binary || p.node == NodeKind::power;
}

// Called only after an operand, so "+" and "-" are always the binary operators here. `out` is left
// untouched when the result is false.
bool read_binary_operator(TokenKind kind, Pending& out) {
    auto binary = [&](NodeKind node, int precedence) {
        out = {PendingKind::binary, node, precedence, 0, false, {}};
        return true;
    };
    switch (kind) {
        case TokenKind::plus:
            return binary(NodeKind::add, additive);
        case TokenKind::minus:
            return binary(NodeKind::subtract, additive);
        case TokenKind::star:
            return binary(NodeKind::multiply, multiplicative);
        case TokenKind::slash:
            return binary(NodeKind::divide, multiplicative);
        case TokenKind::double_slash:
            return binary(NodeKind::floor_divide, multiplicative);
        case TokenKind::percent:
            return binary(NodeKind::remainder, multiplicative);
        case TokenKind::double_star:
            return binary(NodeKind::power, power_level);
        default:
            return false;
    }
}

struct Parser {
    std::u32string_view text;
    const NodeReceiver& receive;
    Tokenizer tokenizer;
    std::vector<Pending> stack;
    int nesting = 0;
};

std::unexpected<Failure> syntax_failure(QString message) {
    return fail(FailureKind::syntax, std::move(message));
}

std::unexpected<Failure> unexpected_token(const Parser& p, Token token) {
    // A text with no token at all is reported as empty, one that stops too early, such as "1+", as
    // incomplete.
    if (token.kind == TokenKind::end)
        return syntax_failure(p.tokenizer.token_seen ? messages::syntax_incomplete
                                                     : messages::syntax_empty);
    // Any token but the end covers at least one character, so this index is within the text.
    const char32_t first = p.text[token.start];
    if (first == U'\n' || first == U'\r') return syntax_failure(messages::syntax_at(token.start));
    return syntax_failure(
        messages::syntax_unexpected(token_text(p.text, token, quoted_token_limit), token.start));
}

// Accepts exactly max_nesting_depth nested entries. The count must go down wherever such an entry
// is popped: in pop_operator, in close_call and at a plain closing parenthesis.
Expected<void> push(Parser& p, Pending pending) {
    if (nests(pending) && ++p.nesting > max_nesting_depth)
        return syntax_failure(messages::syntax_too_deep(max_nesting_depth));
    p.stack.push_back(pending);
    return {};
}

// Needs an operator on top of the stack. A unary plus yields no node, so "+x" gives the same nodes
// as "x".
Expected<void> pop_operator(Parser& p) {
    const Pending top = p.stack.back();
    p.stack.pop_back();
    if (nests(top)) --p.nesting;
    if (top.kind == PendingKind::unary_plus) return {};
    return p.receive({top.kind == PendingKind::unary_minus ? NodeKind::negate : top.node});
}

// Pops the operators that bind at least as tightly as `precedence`.
Expected<void> pop_operators(Parser& p, int precedence) {
    // An equal precedence pops too, which makes these operators left-associative: in "8-3-2" the
    // second minus pops the first, giving 8 3 subtract 2 subtract. An open parenthesis or call
    // ends the loop, so operators outside it keep waiting.
    while (!p.stack.empty() && is_operator(p.stack.back()) &&
           p.stack.back().precedence >= precedence) {
        if (auto popped = pop_operator(p); !popped) return popped;
    }
    return {};
}

std::u32string_view text_of(const Parser& p, Token token) {
    return p.text.substr(static_cast<std::size_t>(token.start),
                         static_cast<std::size_t>(token.end - token.start));
}

// Needs the call itself on top, with the operators of its last argument already popped. The number
// of arguments is not checked here but handed on in the node, so "abs()" sends a count of 0.
Expected<void> close_call(Parser& p) {
    const Pending call = p.stack.back();
    p.stack.pop_back();
    --p.nesting;
    if (!call.builtin) return {};  // its name node stands before the arguments
    // `builtin` is set for two names only, so one that is not "abs" is "math.sqrt".
    const NodeKind kind =
        text_of(p, call.name) == U"abs" ? NodeKind::absolute_value : NodeKind::square_root;
    return p.receive({kind, call.argument_count, call.name.start, call.name.end});
}

// One step of the parser, in the state where an operand is expected.
Expected<bool> read_operand(Parser& p, Token& token, bool& call_just_opened) {
    // The flag holds for one token only, so ")" is accepted directly after the "(" of a call:
    // "abs()" passes here, while "()" and "abs(1,)" are refused.
    const bool after_call_open = call_just_opened;
    call_just_opened = false;
    switch (token.kind) {
        case TokenKind::whole_literal:
        case TokenKind::double_literal: {
            const NodeKind kind = token.kind == TokenKind::whole_literal ? NodeKind::whole_literal
                                                                         : NodeKind::double_literal;
            if (auto received = p.receive({kind, 0, token.start, token.end}); !received)
                return std::unexpected(received.error());
            token = read_token(p.tokenizer);
            return true;
        }
        case TokenKind::name: {
            // A name followed by "(" is a call; the built-ins must be called. An unknown
            // function's name is reached before its arguments, so it fails first.
            const Token name = token;
            const std::u32string_view text = text_of(p, name);
            const bool builtin = text == U"abs" || text == U"math.sqrt";
            // Blanks are skipped before the next token, so "abs (1)" is a call as well.
            token = read_token(p.tokenizer);
            if (token.kind == TokenKind::open) {
                if (!builtin) {
                    if (auto received = p.receive({NodeKind::name, 0, name.start, name.end});
                        !received)
                        return std::unexpected(received.error());
                }
                if (auto pushed = push(p, {PendingKind::call, NodeKind::add, 0, 0, builtin, name});
                    !pushed)
                    return std::unexpected(pushed.error());
                call_just_opened = true;
                token = read_token(p.tokenizer);
                return false;
            }
            // The token after the name is the one reported: "abs+1" fails on "+", and "abs" alone
            // as incomplete.
            if (builtin) return unexpected_token(p, token);
            if (auto received = p.receive({NodeKind::name, 0, name.start, name.end}); !received)
                return std::unexpected(received.error());
            // The token after the name has already been read, so reading another one here would
            // lose it.
            return true;
        }
        case TokenKind::open:
        case TokenKind::minus:
        case TokenKind::plus: {
            const PendingKind kind = token.kind == TokenKind::open    ? PendingKind::open
                                     : token.kind == TokenKind::minus ? PendingKind::unary_minus
                                                                      : PendingKind::unary_plus;
            // Nothing is popped first, since a sign or parenthesis has no left operand: in "2**-1"
            // the power keeps waiting, giving 2 1 negate power. The precedence has no effect on an
            // open parenthesis, where pop_operators stops anyway.
            if (auto pushed = push(p, {kind, NodeKind::add, unary_sign, 0, false, {}}); !pushed)
                return std::unexpected(pushed.error());
            token = read_token(p.tokenizer);
            return false;
        }
        case TokenKind::close:
            if (!after_call_open) return unexpected_token(p, token);
            if (auto closed = close_call(p); !closed) return std::unexpected(closed.error());
            token = read_token(p.tokenizer);
            return true;
        default:
            return unexpected_token(p, token);
    }
}

// One step of the parser after an operand; true once the whole text is read.
Expected<bool> read_operator(Parser& p, Token& token, bool& expect_operand) {
    Pending binary;
    if (read_binary_operator(token.kind, binary)) {
        // "**" is right-associative and binds tighter than the unary signs before it.
        if (binary.precedence != power_level) {
            if (auto popped = pop_operators(p, binary.precedence); !popped)
                return std::unexpected(popped.error());
        }
        // Since "**" pops nothing, "2**3**2" has two powers waiting and gives 2 3 2 power power.
        if (auto pushed = push(p, binary); !pushed) return std::unexpected(pushed.error());
        expect_operand = true;
    } else if (token.kind == TokenKind::close || token.kind == TokenKind::comma) {
        if (auto popped = pop_operators(p, 0); !popped) return std::unexpected(popped.error());
        // With the operators gone, an empty stack means that no parenthesis or call is open for
        // this token, as in "1)" or "1,2".
        if (p.stack.empty()) return unexpected_token(p, token);
        Pending& open = p.stack.back();
        if (open.kind == PendingKind::call) {
            // Only the first argument is kept: a call with more fails on its count, and
            // its other arguments must not pile up.
            if (open.argument_count > 0) {
                // For "abs(1,2)" the nodes are 1, 2, drop_argument, then absolute_value with a
                // count of 2.
                if (auto dropped = p.receive({NodeKind::drop_argument}); !dropped)
                    return std::unexpected(dropped.error());
            }
            // Must come before close_call, which copies the count into the node.
            ++open.argument_count;
            if (token.kind == TokenKind::comma) {
                expect_operand = true;
            } else if (auto closed = close_call(p); !closed) {
                return std::unexpected(closed.error());
            }
        } else {
            if (token.kind == TokenKind::comma) return unexpected_token(p, token);
            // A plain parenthesis yields no node. An operator is still expected next, so the group
            // counts as a finished operand.
            p.stack.pop_back();
            --p.nesting;
        }
    } else if (token.kind == TokenKind::end) {
        if (auto popped = pop_operators(p, 0); !popped) return std::unexpected(popped.error());
        // What is left can only be a parenthesis or call never closed, as in "(1".
        if (!p.stack.empty()) return syntax_failure(messages::syntax_incomplete);
        return true;
    } else {
        return unexpected_token(p, token);
    }
    token = read_token(p.tokenizer);
    return false;
}

}  // namespace

// The parser keeps a view of the text and a reference to the receiver, so both must outlive the
// call.
Expected<void> walk_syntax_tree(std::u32string_view text, const NodeReceiver& receive) {
    Parser p{text, receive, Tokenizer{text}, {}, 0};
    p.stack.reserve(16);
    bool expect_operand = true;
    bool call_just_opened = false;
    Token token = read_token(p.tokenizer);
    for (;;) {
        // Tested before either state, so that the two steps never handle an invalid token.
        if (token.kind == TokenKind::invalid) return unexpected_token(p, token);
        if (expect_operand) {
            auto operand_done = read_operand(p, token, call_just_opened);
            if (!operand_done) return std::unexpected(operand_done.error());
            // Only this direction is set here; read_operator switches back to operands itself,
            // after a binary operator or a comma.
            if (*operand_done) expect_operand = false;
        } else {
            auto finished = read_operator(p, token, expect_operand);
            if (!finished) return std::unexpected(finished.error());
            if (*finished) return {};
        }
    }
}

}  // namespace velmora::detail
