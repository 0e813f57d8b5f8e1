/*
 * Feeds short texts, table by table, to the checks and rewrites a formula's text goes through, and
 * to the pattern scanners that look for divisions, percentages and character classes. A table test
 * loops over its rows and puts the row's input in a scoped trace, so a failure names the input
 * that caused it. Expected positions come in two units: bracket positions and error marks count
 * characters, while the scanners' ranges are UTF-16 offsets that can slice the text directly. Runs
 * of a million characters go through the same functions beside the tables. The tests share no
 * state and can run in any order.
 */
#include "engine/formula_language.h"

#include "engine/messages.h"
#include "engine/patterns.h"
#include "tests/shown.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace velmora {
namespace {

using test_support::shown;

// The two checks report differently: parenthesis_check lists all unmatched parentheses,
// check_brackets gives at most one square bracket.
TEST(FormulaLanguage, ParenthesesAndSquareBrackets) {
    struct Row {
        const char16_t* text;
        // Unmatched positions in ascending order, whichever way the parenthesis faces; empty when
        // they all pair up.
        std::vector<qsizetype> parentheses;
        // Position of the reported square bracket, or nullopt when they balance. In "F[G[1]" the
        // "]" closes the inner "[" at 3, which leaves the outer one at 1.
        std::optional<qsizetype> bracket;
    };
    const Row rows[] = {
        {u"(1+2", {0}, std::nullopt},
        {u"())(", {2, 3}, std::nullopt},
        {u")1+2(", {0, 4}, std::nullopt},
        {u"((a)", {0}, std::nullopt},
        {u"(((", {0, 1, 2}, std::nullopt},
        {u")))", {0, 1, 2}, std::nullopt},
        {u"[(])", {}, std::nullopt},
        {u"", {}, std::nullopt},
        {u"F[G[1]", {}, 1},
        {u"F[1]]", {}, 4},
        {u"ABS[1", {}, 3},
        {u"ABS[1]]", {}, 6},
        {u"]1", {}, 0},
        {u"][", {}, 0},  // the first unmatched "]" ends the scan
        {u"[[1]][", {}, 5},
        {u"(]", {0}, 1},
        // Positions count characters: an emoji or a bold digit is one, not two UTF-16 units.
        {u"\U0001F600(x", {1}, std::nullopt},
        {u"\U0001F600\U0001D7CE)", {2}, std::nullopt},
        {u"\U0001D7CE+ABS[1", {}, 5},
        {u"é]", {}, 1},
        {u"\xD800(\xDC00]", {1}, 3},  // lone surrogates are one character each
    };
    // Both checks read the same text and ignore each other's signs: "[(])" passes both although
    // the pairs cross, and "(]" fails both, at 0 and at 1.
    for (const Row& row : rows) {
        SCOPED_TRACE(shown(row.text));
        EXPECT_EQ(parenthesis_check(row.text), row.parentheses);
        EXPECT_EQ(check_brackets(row.text), row.bracket);
    }
}

// A digit is refused when it touches the percent sign. A space between them is enough to pass, as
// in "50% 5".
TEST(FormulaLanguage, DigitRightAfterPercentIsRefused) {
    struct Row {
        const char16_t* text;
        const char16_t* pair;  // nullptr: the text passes
    };
    // The first offending pair is the one reported: "1%2%3" gives "%2". In "5%%5" it is the second
    // percent sign that touches the digit.
    const Row rows[] = {
        {u"50%5", u"%5"},
        {u"x%2", u"%2"},
        {u"5%%5", u"%5"},
        {u"1%2%3", u"%2"},
        {u"5%\u0663", u"%\u0663"},          // ARABIC-INDIC DIGIT THREE
        {u"5%\U0001D7CE", u"%\U0001D7CE"},  // MATHEMATICAL BOLD DIGIT ZERO
        {u"50% 5", nullptr},
        {u"50%*2", nullptr},
        {u"100%", nullptr},
        {u"%", nullptr},
        {u"5%a", nullptr},
        {u"5%\u00b2", nullptr},  // superscript two is no decimal digit
        {u"7 % 2", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(shown(row.text));
        const Expected<void> checked = check_invalid_percent_usage(row.text);
        if (row.pair == nullptr) {
            EXPECT_TRUE(checked.has_value());
            continue;
        }
        // Stops the test here if the text was accepted, since there would be no error to read
        // below.
        ASSERT_FALSE(checked.has_value());
        EXPECT_EQ(checked.error().kind, FailureKind::percent);
        // The message quotes the pair as typed, so a digit of another script is not turned into
        // its ASCII form.
        EXPECT_EQ(shown(checked.error().message),
                  shown(QStringLiteral("Erreur : Un chiffre ne peut pas suivre immédiatement le "
                                       "signe % : ") +
                        QString::fromUtf16(row.pair)));
    }
}

// A match is a digit run, with an optional point or comma and further digits, directly followed by
// "%". The quotient is written as a floating-point number, hence "1.0" for 100% and "1e-05" for
// 0.001%.
TEST(FormulaLanguage, PercentagesBecomeTheNumberDividedByHundred) {
    struct Row {
        const char16_t* text;
        const char16_t* converted;
    };
    // Replacements are put in without separators and are not scanned again: "12%3%" becomes 0.12
    // and 0.03 side by side, and "50%%" keeps its second sign. A leading point is not part of the
    // number, so ".5%" keeps it in front of 0.05.
    const Row rows[] = {
        {u"20%", u"0.2"},
        {u"5.5%", u"0.055"},
        {u"100%", u"1.0"},
        {u"7%", u"0.07"},
        {u"12.%", u"0.12"},
        {u"57%", u"0.57"},  // 57 * 0.01 would be 0.5700000000000001
        {u"0.001%", u"1e-05"},
        {u"x2%", u"x0.02"},
        {u"Base*(1+20%)", u"Base*(1+0.2)"},
        {u"7 % 2", u"7 % 2"},
        {u"7% 2", u"0.07 2"},
        {u"5,5%", u"0.055"},
        {u"50%%", u"0.5%"},
        {u"1%+2%", u"0.01+0.02"},
        {u"12%3%", u"0.120.03"},
        {u"1.2.3%", u"1.0.023"},  // 1.2 is followed by "." not "%", so the match is 2.3%
        {u"1.5.%", u"1.0.05"},
        {u"1e5%", u"1e0.05"},
        {u".5%", u".0.05"},
        {u"TxTVA_TN%", u"TxTVA_TN%"},
        {u"%5", u"%5"},
        {u"\u0662\u0660%", u"0.2"},                     // Arabic-Indic 20
        {u"\u0665,\u0665%", u"0.055"},                  // Arabic-Indic 5,5
        {u"\u0665\u066b\u0665%", u"\u0665\u066b0.05"},  // the Arabic decimal separator is no point
        {u"\U0001D7D0\U0001D7CE%", u"0.2"},             // bold 20
        {u"\U0001F600 5%", u"\U0001F600 0.05"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(shown(row.text));
        EXPECT_EQ(shown(convert_percentages(row.text)), shown(row.converted));
    }
}

// Numbers outside the floating-point range must still convert: too large gives inf, too small
// gives 0.0.
TEST(FormulaLanguage, PercentagesOfHugeDigitRuns) {
    const QString million_ones(1'000'000, u'1');
    EXPECT_EQ(convert_percentages(million_ones + u'%'), QStringLiteral("inf"));
    EXPECT_EQ(convert_percentages(million_ones + u'.' + million_ones + u'%'),
              QStringLiteral("inf"));
    EXPECT_EQ(
        convert_percentages(QStringLiteral("0.") + QString(1'000'000, u'0') + QStringLiteral("1%")),
        QStringLiteral("0.0"));
    // Without a percent sign directly after the number nothing may change, however long the digits
    // are. Below, the space before "%" has the same effect.
    EXPECT_EQ(convert_percentages(million_ones), million_ones);
    EXPECT_EQ(convert_percentages(million_ones + QStringLiteral(".1.1 %")),
              million_ones + QStringLiteral(".1.1 %"));
}

// Once rewritten, the "%" of a backslash looks like a typed one. Percentages therefore have to be
// converted before this step: afterwards 7\2 would read 7%2 and convert to 0.072.
TEST(FormulaLanguage, RemainderAndPowerSigns) {
    struct Row {
        const char16_t* text;
        const char16_t* rewritten;
    };
    const Row rows[] = {
        {u"7\\2", u"7%2"},        {u"a\\b\\c", u"a%b%c"}, {u"2^10", u"2**10"},
        {u"2^3^-2", u"2**3**-2"}, {u"7%2", u"7%2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(shown(row.text));
        EXPECT_EQ(shown(replace_power_operator(replace_backslash_with_percent(row.text))),
                  shown(row.rewritten));
    }
}

// The scanners rest on these classes. The decimal digits here are word characters too, while
// superscript two is a word character without being a digit, which is why it can stand as a
// division operand but not in a percentage.
TEST(Patterns, CharacterClassesOfAnyScript) {
    struct Row {
        // A whole code point, so characters that need two UTF-16 units fit in one value.
        char32_t c;
        bool digit, word, space;
    };
    const Row rows[] = {
        {U'5', true, true, false},
        {U'\u0663', true, true, false},
        {U'\U0001D7CE', true, true, false},
        {U'é', false, true, false},
        {U'\U0001D465', false, true, false},
        {U'_', false, true, false},
        {U'\u00b2', false, true, false},
        {U' ', false, false, true},
        {U'\t', false, false, true},
        {U'\n', false, false, true},
        {U'\u00a0', false, false, true},
        {U'\u2028', false, false, true},
        {U'%', false, false, false},
        {U'.', false, false, false},
        {U'\U0001F600', false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<unsigned>(row.c));
        EXPECT_EQ(is_decimal_digit(row.c), row.digit);
        EXPECT_EQ(patterns::is_word_character(row.c), row.word);
        EXPECT_EQ(patterns::is_space(row.c), row.space);
    }
}

// Every non-overlapping division match, written numerator|denominator.
std::vector<QString> division_matches(QStringView text) {
    std::vector<QString> found;
    qsizetype from = 0;
    while (std::optional<patterns::DivisionMatch> match = patterns::find_division(text, from)) {
        // Ranges are half open and count UTF-16 units, which is what sliced expects.
        const auto piece = [&](patterns::Range range) {
            return text.sliced(range.start, range.end - range.start).toString();
        };
        found.push_back(piece(match->numerator) + u'|' + piece(match->denominator));
        // Resuming after the denominator keeps it from serving as the next numerator: in "1/2/0"
        // the search goes on at "/0" and finds nothing.
        from = match->denominator.end;
    }
    return found;
}

// An operand is the digit run next to the slash, or the word run if the digits do not fit. Spaces
// around the slash are skipped, and a point ends an operand, so "1/0.5" yields 1|0.
TEST(Patterns, DivisionOperandsAreDigitRunsOrElseWordRuns) {
    struct Row {
        const char16_t* text;
        // Expected pairs from left to right, in the form division_matches writes.
        std::vector<const char16_t*> matches;
    };
    const Row rows[] = {
        {u"1/0.5+2/0", {u"1|0", u"2|0"}},
        {u"1/2/0", {u"1|2"}},  // "/0" is left without a numerator
        {u"(1+2)/0", {}},
        {u"1//0", {}},
        {u"1/ /0", {}},
        {u"a/", {}},
        {u"/0", {}},
        {u"12ab/0", {u"12ab|0"}},  // a digit run stopping short of the word run gives way
        {u"ab_1 / x2+1", {u"ab_1|x2"}},
        {u"1/0abc/2", {u"1|0", u"abc|2"}},
        {u"1/abc0", {u"1|abc0"}},
        {u"1\t/\n 0", {u"1|0"}},
        {u"1 2/3", {u"2|3"}},
        {u"a.b/c", {u"b|c"}},
        {u"1/\u00b2", {u"1|\u00b2"}},
        {u"é/ü1", {u"é|ü1"}},
        {u"\U0001D465/\U0001D7CE\U0001D7CE.5", {u"\U0001D465|\U0001D7CE\U0001D7CE"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(shown(row.text));
        std::vector<std::string> expected;
        for (const char16_t* match : row.matches) expected.push_back(shown(match));
        std::vector<std::string> actual;
        for (const QString& match : division_matches(row.text)) actual.push_back(shown(match));
        EXPECT_EQ(actual, expected);
    }
}

// None of these searches may start over at each character of the run: that would take about 500
// billion steps for a million characters.
TEST(Patterns, MatchersOnMegabyteRuns) {
    const QString digits(1'000'000, u'1');
    const QString letters(1'000'000, u'a');
    for (const QString& run : {digits, letters}) {
        EXPECT_FALSE(patterns::find_division(run).has_value());
        EXPECT_FALSE(patterns::find_division(run + u'/').has_value());
        EXPECT_FALSE(patterns::find_percentage(run).has_value());
        EXPECT_FALSE(patterns::find_digit_after_percent(run).has_value());
        const std::optional<patterns::DivisionMatch> match =
            patterns::find_division(run + QStringLiteral("/0"));
        ASSERT_TRUE(match.has_value());
        // The run fills offsets 0 to 999,999 and the slash stands at 1,000,000, so the denominator
        // starts one further.
        EXPECT_EQ(match->numerator, (patterns::Range{0, 1'000'000}));
        EXPECT_EQ(match->denominator, (patterns::Range{1'000'001, 1'000'002}));
    }
    // The range includes the percent sign: 1,000,001 digits and the sign end at 1,000,002.
    const std::optional<patterns::Range> percentage =
        patterns::find_percentage(digits + QStringLiteral("5%"));
    ASSERT_TRUE(percentage.has_value());
    EXPECT_EQ(*percentage, (patterns::Range{0, 1'000'002}));
}

// Marks cover the denominator's digits as find_division delimits them, so "1/00" is marked from 2
// to 4 and the slash stays outside.
TEST(FormulaLanguage, ZeroDenominatorsAreMarked) {
    struct Row {
        const char16_t* working_text;
        // Half-open character ranges, from left to right. In the emoji row the zero is character
        // 4, although it is UTF-16 unit 5.
        std::vector<ErrorMark> marks;
    };
    const Row rows[] = {
        {u"1/0", {{2, 3}}},
        {u"1/0.5+2/0", {{2, 3}, {8, 9}}},
        {u"1/2/0", {}},
        {u"(1+2)/0", {}},
        {u"1//0", {}},
        {u"1/00.5+1/0", {{2, 4}, {9, 10}}},
        {u"1/00", {{2, 4}}},
        {u"1 / 0", {{4, 5}}},
        {u"1/0.0", {{2, 3}}},
        {u"1/0e5", {{2, 3}}},
        {u"1/05.5", {}},  // 05 is no valid number
        {u"1/x", {}},
        {u"2/1", {}},
        {u"x/0+y/0.0", {{2, 3}, {6, 7}}},
        {u"é1/0", {{3, 4}}},
        // Offsets count characters: the emoji and the italic x take two UTF-16 units each.
        {u"\U0001F600+1/0", {{4, 5}}},
        {u"\U0001D465/0+\U0001D465/0", {{2, 3}, {6, 7}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(shown(row.working_text));
        const std::vector<ErrorMark> marks = highlight_division_error(row.working_text);
        // The sizes must agree before the loop indexes both lists.
        ASSERT_EQ(marks.size(), row.marks.size());
        for (size_t i = 0; i < marks.size(); ++i) {
            EXPECT_EQ(marks[i].start, row.marks[i].start) << "mark " << i;
            EXPECT_EQ(marks[i].end, row.marks[i].end) << "mark " << i;
        }
    }
}

// Here the numerator is a word run, not digits. The slash is character 1,000,000 and the zero
// follows it.
TEST(FormulaLanguage, ZeroDenominatorAfterMegabyteNumerator) {
    const std::vector<ErrorMark> marks =
        highlight_division_error(QString(1'000'000, u'a') + QStringLiteral("/0"));
    EXPECT_EQ(marks, (std::vector<ErrorMark>{{1'000'001, 1'000'002}}));
}

}  // namespace
}  // namespace velmora
