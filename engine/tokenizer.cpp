/*
 * Cuts an expression into tokens on demand, moving the position past each one. read_token skips
 * blanks, then picks the reader for a number, name or symbol from the first character. The symbol
 * reader keeps the parenthesis depth, by which read_token decides whether a line break is a blank,
 * so the tokens must be read in order through the same Tokenizer. token_text is separate and turns
 * a token into readable text for messages.
 */
#include "engine/tokenizer.h"

#include "engine/characters.h"
#include "engine/number_literal.h"

#include <QChar>

#include <algorithm>

namespace velmora::detail {
namespace {

bool is_blank(char32_t c) {
    return c == U' ' || c == U'\t';
}

bool is_line_break(char32_t c) {
    return c == U'\n' || c == U'\r';
}

bool starts_name(char32_t c) {
    return c == U'_' || QChar::isLetter(c);
}

// Combining marks are accepted so that a decomposed accented letter (e + U+0301) reads
// like its precomposed form.
bool continues_name(char32_t c) {
    return c == U'_' || QChar::isLetter(c) || is_decimal_digit(c) || QChar::isMark(c);
}

// Gives NUL past the end, so look-ahead needs no bounds check of its own: NUL neither starts nor
// continues a name and matches no symbol.
char32_t at(const Tokenizer& t, qsizetype i) {
    return i < static_cast<qsizetype>(t.text.size()) ? t.text[i] : U'\0';
}

Token read_number(Tokenizer& t) {
    const qsizetype start = t.position;
    const LiteralScan literal = scan_number_literal(t.text, static_cast<std::size_t>(start));
    t.position = static_cast<qsizetype>(literal.end);
    switch (literal.kind) {
        case LiteralKind::whole:
            return {TokenKind::whole_literal, start, t.position};
        case LiteralKind::double_literal:
            return {TokenKind::double_literal, start, t.position};
        case LiteralKind::none:
        case LiteralKind::whole_with_leading_zero:
            break;
    }
    // The invalid token spans all that was scanned, so a message can quote the whole literal, such
    // as "05".
    return {TokenKind::invalid, start, t.position};
}

// Needs a first character already accepted by starts_name. A point joins two parts only when a
// name can start after it: "math.sqrt" is one token, while "x.5" stops after "x" and leaves ".5"
// as a number.
Token read_name(Tokenizer& t) {
    const qsizetype start = t.position;
    qsizetype i = start + 1;
    for (;;) {
        while (continues_name(at(t, i))) ++i;
        if (at(t, i) == U'.' && starts_name(at(t, i + 1))) {
            i += 2;
            continue;
        }
        break;
    }
    t.position = i;
    return {TokenKind::name, start, i};
}

// Takes the longest symbol, so "***" reads as "**" then "*". A character not listed becomes an
// invalid token of length 1.
Token read_symbol(Tokenizer& t) {
    const qsizetype start = t.position;
    const char32_t c = t.text[start];
    const char32_t next = at(t, start + 1);
    TokenKind kind = TokenKind::invalid;
    qsizetype length = 1;
    switch (c) {
        case U'+':
            kind = TokenKind::plus;
            break;
        case U'-':
            kind = TokenKind::minus;
            break;
        case U'%':
            kind = TokenKind::percent;
            break;
        case U',':
            kind = TokenKind::comma;
            break;
        case U'*':
            kind = next == U'*' ? TokenKind::double_star : TokenKind::star;
            length = next == U'*' ? 2 : 1;
            break;
        case U'/':
            kind = next == U'/' ? TokenKind::double_slash : TokenKind::slash;
            length = next == U'/' ? 2 : 1;
            break;
        case U'(':
            kind = TokenKind::open;
            ++t.depth;
            break;
        case U')':
            kind = TokenKind::close;
            // An unmatched ")" leaves the depth at 0; refusing it is up to the parser.
            if (t.depth > 0) --t.depth;
            break;
        default:
            break;
    }
    t.position = start + length;
    return {kind, start, start + length};
}

// Control and format characters, and lone surrogates, which a message would otherwise
// carry unseen (or raw, as a NUL) into the result line.
bool is_invisible(char32_t c) {
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Other_Format ||
           category == QChar::Other_Surrogate;
}

}  // namespace

Token read_token(Tokenizer& t) {
    const qsizetype size = static_cast<qsizetype>(t.text.size());
    qsizetype line_break = -1;
    while (t.position < size) {
        const char32_t c = t.text[t.position];
        if (is_line_break(c) && t.depth == 0 && line_break < 0) line_break = t.position;
        if (!is_blank(c) && !is_line_break(c)) break;
        ++t.position;
    }
    // Tested before the line break, so breaks after the last token are accepted. Blank text
    // returns here with token_seen still false, which lets the parser tell empty from incomplete.
    if (t.position == size) return {TokenKind::end, size, size};
    // Outside parentheses a line break may only lead or trail the expression.
    if (line_break >= 0 && t.token_seen) return {TokenKind::invalid, line_break, line_break + 1};
    t.token_seen = true;

    const char32_t c = t.text[t.position];
    // A point counts as a number only before a digit; alone it goes to read_symbol and comes back
    // invalid.
    if (is_ascii_digit(c) || (c == U'.' && is_ascii_digit(at(t, t.position + 1))))
        return read_number(t);
    if (starts_name(c)) return read_name(t);
    return read_symbol(t);
}

QString token_text(std::u32string_view text, Token token, qsizetype limit) {
    const qsizetype length = token.end - token.start;
    QString result;
    // The limit counts characters of the token, not of the result, where a coded character such as
    // "U+200B" takes six places.
    for (qsizetype i = token.start; i < token.start + std::min(length, limit); ++i) {
        const char32_t c = text[static_cast<std::size_t>(i)];
        if (is_invisible(c))
            result.append(
                QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QChar(u'0')).toUpper());
        else
            result.append(QString::fromUcs4(&c, 1));
    }
    if (length > limit) result.append(u'…');
    return result;
}
}  // namespace velmora::detail
