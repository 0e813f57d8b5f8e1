#pragma once

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

namespace velmora::detail {

enum class TokenKind {
    end,
    whole_literal,   // 12, 00
    double_literal,  // 1.5, .5, 5., 1e-05, 05e3
    name,            // x, abs, math.sqrt (a dotted name is one token)
    plus,
    minus,
    star,
    slash,
    double_slash,
    percent,
    double_star,
    open,
    close,
    comma,
    // A character or literal the language does not have (05, #, [), or a line break
    // between two tokens outside parentheses.
    invalid,
};

// [start, end) in Unicode characters of the text being read.
struct Token {
    TokenKind kind = TokenKind::end;
    qsizetype start = 0;
    qsizetype end = 0;
};

// Reads the tokens of the evaluator's syntax one at a time, in linear time, from a text
// decoded by decode_code_points (characters.h): a lone surrogate, kept as a code point of
// its own, is accepted by no token. Blanks are
// spaces and tabs, and line breaks inside parentheses (counted over the tokens read).
struct Tokenizer {
    std::u32string_view text;
    qsizetype position = 0;
    int depth = 0;
    bool token_seen = false;
};

Token read_token(Tokenizer& tokenizer);

// The characters of a token as text, shortened with "…" past `limit` characters so that
// messages stay readable whatever the input. Control and format characters and lone
// surrogates are written as their code ("U+0000"), never raw.
QString token_text(std::u32string_view text, Token token, qsizetype limit);

}  // namespace velmora::detail
