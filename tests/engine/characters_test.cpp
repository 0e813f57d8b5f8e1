/*
 * Checks the helpers that read UTF-16 text as whole characters, where a surrogate pair counts as
 * one and an unpaired half stands alone. The tests compare stepping in both directions,
 * conversions between indices and positions, and cuts against expected tables. Digit recognition
 * and the merging of ranges are checked the same way, each row traced so that a mismatch shows its
 * input.
 */
#include "engine/characters.h"
#include "tests/shown.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace velmora {
namespace {

using namespace Qt::StringLiterals;

// A text of UTF-16 units as given, lone surrogates included.
QString units(std::initializer_list<char16_t> list) {
    QString text;
    for (char16_t unit : list) text.append(QChar(unit));
    return text;
}

constexpr char16_t high = 0xD83D;  // of U+1F600 "😀"
constexpr char16_t low = 0xDE00;

// Each text with its characters: a pair is one, a lone surrogate of either half another.
struct SteppingRow {
    QString text;
    std::vector<char32_t> characters;
};

const std::vector<SteppingRow>& stepping_rows() {
    // In high, high, low the first half stays alone because only the second is directly followed
    // by a low one; low, high is in the wrong order and gives two characters.
    static const std::vector<SteppingRow> rows{
        {u""_s, {}},
        {u"a😀b"_s, {U'a', U'\U0001F600', U'b'}},
        {u"😀😀"_s, {U'\U0001F600', U'\U0001F600'}},
        {units({u'a', high}), {U'a', high}},
        {units({low, u'a'}), {low, U'a'}},
        {units({high, high, low}), {high, U'\U0001F600'}},
        {units({low, high}), {low, high}},
        {u"e\u0301٣"_s, {U'e', U'\u0301', U'\u0663'}},
    };
    return rows;
}

TEST(Characters, StepForwardAndBackOverWholeCharacters) {
    for (const SteppingRow& row : stepping_rows()) {
        SCOPED_TRACE(test_support::code_points(row.text));
        const std::u32string decoded = decode_code_points(row.text);
        EXPECT_EQ(std::vector<char32_t>(decoded.begin(), decoded.end()), row.characters);
        EXPECT_EQ(count_code_points(row.text), std::ssize(row.characters));

        std::vector<char32_t> forward;
        // The step must be two units over a pair and one elsewhere, so the walk ends exactly at
        // the size.
        for (qsizetype i = 0; i < row.text.size(); i = next_index(row.text, i))
            forward.push_back(code_point_at(row.text, i));
        EXPECT_EQ(forward, row.characters);

        std::vector<char32_t> backward;
        // Here i is the end of the character to read, so the walk starts at the size and stops at
        // 0. The characters arrive last first, hence the reversed comparison.
        for (qsizetype i = row.text.size(); i > 0; i = previous_index(row.text, i))
            backward.push_back(code_point_before(row.text, i));
        EXPECT_EQ(std::vector<char32_t>(backward.rbegin(), backward.rend()), row.characters);
    }
}

TEST(Characters, PositionsAndIndicesConvertBothWays) {
    const QString text = units({u'a', high, low, u'b', low, u'c', high, low});
    // The UTF-16 index where each character starts, then the text's end.
    const qsizetype starts[] = {0, 1, 3, 4, 5, 6, 8};
    // Both counters are kept across the loop and asked for growing values.
    PositionCounter positions{.text = text};
    IndexCounter indices{.text = text};
    for (qsizetype position = 0; position < std::ssize(starts); ++position) {
        SCOPED_TRACE(position);
        EXPECT_EQ(positions.position_of(starts[position]), position);
        EXPECT_EQ(indices.index_of(position), starts[position]);
    }
    // A position past the last character gives the text's end, here 8.
    EXPECT_EQ(indices.index_of(100), text.size());
    // A fresh counter must reach position 2 directly, with no earlier call.
    EXPECT_EQ((IndexCounter{.text = text}.index_of(2)), 3);
}

TEST(Characters, CutsNeverSplitAPair) {
    const QString text = units({u'a', high, low, u'b', high, u'c'});
    const struct {
        qsizetype index;
        qsizetype boundary;
    } rows[] = {{0, 0}, {1, 1}, {2, 1}, {3, 3}, {4, 4}, {5, 5}, {6, 6}};
    // Only index 2 lies inside a pair and moves back to 1. Index 5 follows a lone high half, which
    // is complete by itself, so it stays.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(character_boundary_at_or_before(text, row.index), row.boundary);
    }
}

TEST(Characters, DecimalDigitsOfEveryScript) {
    // The superscript two, the Roman numeral four and the Tamil ten have numeric values in Unicode
    // but are not decimal digits.
    const struct {
        char32_t c;
        int value;  // -1: no decimal digit
    } rows[] = {
        {U'0', 0},      {U'9', 9},          {U'\u0663', 3},  {U'\u096D', 7},
        {U'\uFF11', 1}, {U'\U0001D7CE', 0}, {U'\u00B2', -1}, {U'\u2163', -1},
        {U'a', -1},     {U'.', -1},         {U'\u0BF0', -1}, {U'\U0001F600', -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<unsigned>(row.c));
        EXPECT_EQ(is_decimal_digit(row.c), row.value >= 0);
        if (row.value >= 0) {
            EXPECT_EQ(decimal_digit_value(row.c), row.value);
        }
        EXPECT_EQ(is_ascii_digit(row.c), row.c >= U'0' && row.c <= U'9');
    }
}

TEST(Characters, RangesThatOverlapOrTouchAreMerged) {
    using Ranges = std::vector<CharacterRange>;
    // The end of a range is exclusive: {0, 1} and {1, 2} touch, while {0, 1} and {2, 3} leave out
    // 1. A merge must keep the larger end, or {1, 2} would shorten {1, 5}.
    const struct {
        const char* label;
        Ranges given;
        Ranges merged;
    } rows[] = {
        {"none", {}, {}},
        {"apart, unsorted", {{5, 6}, {0, 2}}, {{0, 2}, {5, 6}}},
        {"touching", {{2, 3}, {0, 1}, {3, 4}, {1, 2}}, {{0, 4}}},
        {"nested", {{0, 10}, {2, 3}, {4, 12}}, {{0, 12}}},
        {"a longer one first at the same start", {{1, 5}, {1, 2}, {6, 7}}, {{1, 5}, {6, 7}}},
        {"repeated", {{3, 4}, {3, 4}, {3, 4}}, {{3, 4}}},
        {"a gap of one", {{0, 1}, {2, 3}}, {{0, 1}, {2, 3}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(merged_ranges(row.given), row.merged);
    }
}

}  // namespace
}  // namespace velmora
