#pragma once

#include <QChar>
#include <QStringView>

#include <string>
#include <vector>

// The characters of a text and their positions. The formula language counts positions in
// Unicode characters while Qt's texts are UTF-16: a surrogate pair is one character, and a
// lone surrogate stands for itself as one character. Indices are UTF-16 indices, positions
// character counts from 0.
namespace velmora {

// The character starting at `index` (< text.size()).  (u"a😀b", 1) -> U+1F600
inline char32_t code_point_at(QStringView text, qsizetype index) {
    const QChar unit = text[index];
    if (unit.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(unit, text[index + 1]);
    return unit.unicode();
}

// The index after the character starting at `index` (< text.size()).  (u"a😀b", 1) -> 3
inline qsizetype next_index(QStringView text, qsizetype index) {
    const bool pair = text[index].isHighSurrogate() && index + 1 < text.size() &&
                      text[index + 1].isLowSurrogate();
    return index + (pair ? 2 : 1);
}

// The index of the character ending right before `index` (> 0).  (u"a😀b", 3) -> 1
inline qsizetype previous_index(QStringView text, qsizetype index) {
    const bool pair =
        index >= 2 && text[index - 1].isLowSurrogate() && text[index - 2].isHighSurrogate();
    return index - (pair ? 2 : 1);
}

// The character ending right before `index` (> 0).  (u"a😀b", 3) -> U+1F600
inline char32_t code_point_before(QStringView text, qsizetype index) {
    return code_point_at(text, previous_index(text, index));
}

// How many characters the text holds.  u"a😀b" -> 3
qsizetype count_code_points(QStringView text);

// `index` (<= text.size()), moved back by one when it falls between the two halves of a
// surrogate pair, so that cutting the text there never splits a character.
//   (u"a😀b", 2) -> 1;  (u"a😀b", 3) -> 3
qsizetype character_boundary_at_or_before(QStringView text, qsizetype index);

// The text as code points, one per character.
std::u32string decode_code_points(QStringView text);

// The character positions of increasing UTF-16 indices of one text, each index on a
// character boundary. Only the characters between two calls are counted, so that a whole
// scan stays linear.
struct PositionCounter {
    QStringView text;
    qsizetype index = 0;
    qsizetype position = 0;

    qsizetype position_of(qsizetype utf16_index) {
        position += count_code_points(text.sliced(index, utf16_index - index));
        index = utf16_index;
        return position;
    }
};

// The UTF-16 indices of increasing character positions of one text; a position past the
// text's end gives its size. Linear over a whole scan, as PositionCounter.
struct IndexCounter {
    QStringView text;
    qsizetype index = 0;
    qsizetype position = 0;

    qsizetype index_of(qsizetype character_position) {
        for (; position < character_position && index < text.size(); ++position)
            index = next_index(text, index);
        return index;
    }
};

// "0" to "9".
inline bool is_ascii_digit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// A decimal digit of any script (category Nd): "7", "٣", "७", U+1D7CE.
inline bool is_decimal_digit(char32_t c) {
    return QChar::isDigit(c);
}

// The value of a decimal digit of any script.  U'٣' -> 3
inline int decimal_digit_value(char32_t digit) {
    return QChar::digitValue(digit);
}

// A range [start, end) of character positions.
struct CharacterRange {
    qsizetype start = 0;
    qsizetype end = 0;
    friend bool operator==(const CharacterRange&, const CharacterRange&) = default;
};

// The ranges in increasing order, those that overlap or touch made one.
//   {[2, 3), [0, 1), [3, 4)} -> {[0, 1), [2, 4)};  {[0, 5), [1, 2)} -> {[0, 5)}
std::vector<CharacterRange> merged_ranges(std::vector<CharacterRange> ranges);

}  // namespace velmora
