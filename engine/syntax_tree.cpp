#include "engine/syntax_tree.h"

#include "engine/evaluator.h"
#include "engine/messages.h"

namespace velmora::detail {
namespace {

// Longest piece of the text quoted in a syntax failure.
constexpr qsizetype quoted_token_limit = 20;

enum class PendingKind { open, call, unary, binary };

// An operator or parenthesis waiting on the stack for its right side.
struct Pending {
    PendingKind kind;
    NodeKind node = NodeKind::add;
    int precedence = 0;
    Token token;  // the name of a call
    int argument_count = 0;
    bool builtin = false;
};

constexpr int additive = 1;
constexpr int multiplicative = 2;
constexpr int unary_sign = 3;
constexpr int power_level = 4;

struct Binary {
    NodeKind node;
    int precedence;
};

bool binary_operator(TokenKind kind, Binary& out) {
    switch (kind) {
        case TokenKind::plus:
            out = {NodeKind::add, additive};
            return true;
        case TokenKind::minus:
            out = {NodeKind::subtract, additive};
            return true;
        case TokenKind::star:
            out = {NodeKind::multiply, multiplicative};
            return true;
        case TokenKind::slash:
            out = {NodeKind::divide, multiplicative};
            return true;
        case TokenKind::double_slash:
            out = {NodeKind::floor_divide, multiplicative};
            return true;
        case TokenKind::percent:
            out = {NodeKind::remainder, multiplicative};
            return true;
        case TokenKind::double_star:
            out = {NodeKind::power, power_level};
            return true;
        default:
            return false;
    }
}

bool nests(const Pending& p) {
    return p.kind != PendingKind::binary || p.node == NodeKind::power;
}

struct Parser {
    Tokenizer tokenizer;
    SyntaxTree& tree;
    std::vector<Pending> stack;
    int nesting = 0;
};

std::unexpected<Failure> syntax_failure(QString message) {
    return fail(FailureKind::syntax, std::move(message));
}

std::unexpected<Failure> unexpected_token(const Parser& p, Token token) {
    if (token.kind == TokenKind::end)
        return syntax_failure(p.tokenizer.token_seen ? messages::syntax_incomplete
                                                     : messages::syntax_empty);
    const char32_t first = p.tree.text[token.start];
    if (first == U'\n' || first == U'\r') return syntax_failure(messages::syntax_at(token.start));
    return syntax_failure(messages::syntax_unexpected(
        token_text(p.tree.text, token, quoted_token_limit), token.start));
}

Expected<void> push(Parser& p, Pending pending) {
    if (nests(pending) && ++p.nesting > max_nesting_depth)
        return syntax_failure(messages::syntax_too_deep(max_nesting_depth));
    p.stack.push_back(pending);
    return {};
}

void pop_operator(Parser& p) {
    const Pending& top = p.stack.back();
    if (top.kind == PendingKind::unary) {
        if (top.node == NodeKind::negate) p.tree.nodes.push_back({NodeKind::negate, top.token});
    } else {
        p.tree.nodes.push_back({top.node, top.token});
    }
    if (nests(top)) --p.nesting;
    p.stack.pop_back();
}

// Moves to the output the operators above the innermost parenthesis or call.
void pop_operators(Parser& p) {
    while (!p.stack.empty() && (p.stack.back().kind == PendingKind::unary ||
                                p.stack.back().kind == PendingKind::binary))
        pop_operator(p);
}

void close_call(Parser& p) {
    const Pending call = p.stack.back();
    p.stack.pop_back();
    --p.nesting;
    if (!call.builtin) return;  // its name node already stands before the arguments
    const bool is_abs =
        p.tree.text.compare(call.token.start, call.token.end - call.token.start, U"abs") == 0;
    p.tree.nodes.push_back({is_abs ? NodeKind::absolute_value : NodeKind::square_root, call.token,
                            call.argument_count});
}

bool is_builtin(const SyntaxTree& tree, Token name) {
    const std::u32string_view text = std::u32string_view(tree.text).substr(
        static_cast<std::size_t>(name.start), static_cast<std::size_t>(name.end - name.start));
    return text == U"abs" || text == U"math.sqrt";
}

// A name starts a call when "(" follows it; the built-ins must be called.
Expected<void> read_name(Parser& p, Token name, Token& following, bool& expect_operand) {
    following = read_token(p.tokenizer);
    const bool builtin = is_builtin(p.tree, name);
    if (following.kind == TokenKind::open) {
        // The name is reached before the arguments, so an unknown function fails first.
        if (!builtin) p.tree.nodes.push_back({NodeKind::name, name});
        following = read_token(p.tokenizer);
        return push(p, {PendingKind::call, NodeKind::add, 0, name, 0, builtin});
    }
    if (builtin) return unexpected_token(p, following);
    p.tree.nodes.push_back({NodeKind::name, name});
    expect_operand = false;
    return {};
}

}  // namespace

Expected<SyntaxTree> parse_expression(QStringView text) {
    SyntaxTree tree{decode_code_points(text), {}};
    Parser p{Tokenizer{tree.text}, tree, {}, 0};
    bool expect_operand = true;
    bool after_call_open = false;
    Token token = read_token(p.tokenizer);
    for (;;) {
        const bool call_just_opened = after_call_open;
        after_call_open = false;
        if (token.kind == TokenKind::invalid) return unexpected_token(p, token);
        if (expect_operand) {
            switch (token.kind) {
                case TokenKind::whole_literal:
                case TokenKind::double_literal:
                    tree.nodes.push_back({token.kind == TokenKind::whole_literal
                                              ? NodeKind::whole_literal
                                              : NodeKind::double_literal,
                                          token});
                    expect_operand = false;
                    break;
                case TokenKind::name: {
                    Token following;
                    const std::size_t stack_size = p.stack.size();
                    if (auto read = read_name(p, token, following, expect_operand); !read)
                        return std::unexpected(read.error());
                    after_call_open = p.stack.size() > stack_size;
                    token = following;
                    continue;
                }
                case TokenKind::open:
                    if (auto pushed = push(p, {PendingKind::open, NodeKind::add, 0, token}); !pushed)
                        return std::unexpected(pushed.error());
                    break;
                case TokenKind::minus:
                case TokenKind::plus:
                    if (auto pushed = push(
                            p, {PendingKind::unary,
                                token.kind == TokenKind::minus ? NodeKind::negate : NodeKind::add,
                                unary_sign, token});
                        !pushed)
                        return std::unexpected(pushed.error());
                    break;
                case TokenKind::close:
                    if (!call_just_opened) return unexpected_token(p, token);
                    close_call(p);
                    expect_operand = false;
                    break;
                default:
                    return unexpected_token(p, token);
            }
        } else {
            Binary binary;
            if (binary_operator(token.kind, binary)) {
                if (binary.precedence != power_level) {
                    while (!p.stack.empty() &&
                           (p.stack.back().kind == PendingKind::unary ||
                            p.stack.back().kind == PendingKind::binary) &&
                           p.stack.back().precedence >= binary.precedence)
                        pop_operator(p);
                }
                if (auto pushed =
                        push(p, {PendingKind::binary, binary.node, binary.precedence, token});
                    !pushed)
                    return std::unexpected(pushed.error());
                expect_operand = true;
            } else if (token.kind == TokenKind::close || token.kind == TokenKind::comma) {
                pop_operators(p);
                if (p.stack.empty()) return unexpected_token(p, token);
                Pending& open = p.stack.back();
                if (token.kind == TokenKind::comma) {
                    if (open.kind != PendingKind::call) return unexpected_token(p, token);
                    ++open.argument_count;
                    expect_operand = true;
                } else if (open.kind == PendingKind::call) {
                    ++open.argument_count;
                    close_call(p);
                } else {
                    p.stack.pop_back();
                    --p.nesting;
                }
            } else if (token.kind == TokenKind::end) {
                pop_operators(p);
                if (!p.stack.empty()) return syntax_failure(messages::syntax_incomplete);
                return tree;
            } else {
                return unexpected_token(p, token);
            }
        }
        token = read_token(p.tokenizer);
    }
}

}  // namespace velmora::detail
