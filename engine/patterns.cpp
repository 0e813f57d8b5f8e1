#include "engine/patterns.h"

#include <QChar>

namespace velmora::patterns {
namespace {

// The index after the run of characters of the class starting at `index`.
template <typename Predicate>
qsizetype skip_run(QStringView text, qsizetype index, Predicate in_class) {
    while (index < text.size() && in_class(code_point_at(text, index)))
        index = next_index(text, index);
    return index;
}

// Whether a decimal digit of any script starts at `index`. Out of line, so that the scans
// over ASCII text, which rarely need it, keep their loops as tight as they can be.
[[gnu::noinline]] bool starts_digit(QStringView text, qsizetype index) {
    return is_decimal_digit(code_point_at(text, index));
}

// skip_run for digits, ASCII ones told without decoding.
qsizetype skip_digits(QStringView text, qsizetype index) {
    while (index < text.size()) {
        if (const char16_t unit = text[index].unicode(); unit < 0x80) {
            if (!is_ascii_digit(unit)) break;
            ++index;
        } else if (starts_digit(text, index)) {
            index = next_index(text, index);
        } else {
            break;
        }
    }
    return index;
}

bool is_at(QStringView text, qsizetype index, char16_t c) {
    return index < text.size() && text[index] == c;
}

}  // namespace

bool is_word_character(char32_t c) {
    return c == U'_' || QChar::isLetterOrNumber(c);
}

bool is_space(char32_t c) {
    return QChar::isSpace(c);
}

std::optional<Range> find_digit_after_percent(QStringView text, qsizetype from) {
    for (qsizetype index = from; index + 1 < text.size(); ++index) {
        if (text[index] == u'%' && starts_digit(text, index + 1))
            return Range{index, next_index(text, index + 1)};
    }
    return std::nullopt;
}

std::optional<Range> find_percentage(QStringView text, qsizetype from) {
    qsizetype index = from;
    while (index < text.size()) {
        // Most of a formula is ASCII, passed over without decoding.
        while (index < text.size() && text[index].unicode() < 0x80 &&
               !is_ascii_digit(text[index].unicode()))
            ++index;
        if (index == text.size()) break;
        if (text[index].unicode() >= 0x80 && !starts_digit(text, index)) {
            index = next_index(text, index);
            continue;
        }
        const qsizetype start = index;
        const qsizetype digits_end = skip_digits(text, start);
        if (is_at(text, digits_end, u'%')) return Range{start, digits_end + 1};
        if (is_at(text, digits_end, u'.') || is_at(text, digits_end, u',')) {
            const qsizetype fraction_end = skip_digits(text, digits_end + 1);
            if (is_at(text, fraction_end, u'%')) return Range{start, fraction_end + 1};
        }
        // A match starting later in the same digit run would end at the same place.
        index = digits_end;
    }
    return std::nullopt;
}

std::optional<DivisionMatch> find_division(QStringView text, qsizetype from) {
    qsizetype index = from;
    while (index < text.size()) {
        if (!is_word_character(code_point_at(text, index))) {
            index = next_index(text, index);
            continue;
        }
        // Digits are word characters: when the digit run stops short of the word run, the
        // character after it is a letter, so only the whole word run can be the numerator.
        const qsizetype numerator_end = skip_run(text, index, is_word_character);
        const qsizetype slash = skip_run(text, numerator_end, is_space);
        if (is_at(text, slash, u'/')) {
            const qsizetype start = skip_run(text, slash + 1, is_space);
            if (start < text.size() && is_word_character(code_point_at(text, start))) {
                const qsizetype end = is_decimal_digit(code_point_at(text, start))
                                          ? skip_run(text, start, is_decimal_digit)
                                          : skip_run(text, start, is_word_character);
                return DivisionMatch{{index, numerator_end}, {start, end}};
            }
        }
        // A match starting later in the same word run would fail at the same place.
        index = numerator_end;
    }
    return std::nullopt;
}

Range find_call_name(QStringView text, qsizetype open) {
    qsizetype start = open;
    while (start > 0) {
        const qsizetype before = previous_index(text, start);
        if (!is_word_character(code_point_at(text, before))) break;
        start = before;
    }
    return Range{start, open};
}

}  // namespace velmora::patterns
