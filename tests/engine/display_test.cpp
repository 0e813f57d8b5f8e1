/*
 * Checks the two text conversions around a result: format_result, which writes a number under two
 * independent flags, and clipboard_text, which takes the number back out of a displayed line. The
 * first is driven by a table with one cell per combination of flags; the second by whole lines,
 * including some that have nothing to copy.
 */
#include "engine/display.h"
#include "tests/shown.h"

#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <optional>
#include <string>

namespace velmora {
namespace {

using test_support::code_points;

mpz_class power(unsigned long base, unsigned long exponent) {
    mpz_class result;
    mpz_ui_pow_ui(result.get_mpz_t(), base, exponent);
    return result;
}

// An expected cell: the display text, or nullopt for an overflow failure.
using Cell = std::optional<std::string>;
// Gives the table a readable name for the empty cell.
const Cell overflow = std::nullopt;

// Fatal checks leave just this helper, so the remaining flag combinations of the row are still
// tested.
void expect_cell(const Number& value, DisplaySettings settings, const Cell& expected) {
    SCOPED_TRACE(::testing::Message() << "two decimals " << settings.use_two_decimals
                                      << ", separator " << settings.use_thousand_separator);
    const Expected<QString> text = format_result(value, settings);
    if (!expected) {
        ASSERT_FALSE(text.has_value()) << text->toStdString();
        EXPECT_EQ(text.error().kind, FailureKind::overflow);
        // Without this return the code below would read an expected text that does not exist.
        return;
    }
    ASSERT_TRUE(text.has_value()) << text.error().message.toStdString();
    EXPECT_EQ(text->toStdString(), *expected) << code_points(*text);
}

TEST(FormatResult, FollowsTheTableOfValuesAndFlags) {
    const double nan_from_operation = [] {
        // volatile keeps the arithmetic for run time, where 1e308*10 gives infinity and infinity
        // minus infinity gives NaN.
        volatile double big = 1e308;
        return big * 10 - big * 10;
    }();
    const std::string two_to_70 = "1180591620717411303424";
    const std::string ten_to_400 = "1" + std::string(400, '0');
    // With both flags on, a second decimal that is zero is dropped: 0.30 becomes 0.3, and 5.00
    // becomes 5.0. Rounding comes before grouping, so 999.999 turns into 1 000.0. The separator
    // alone sends whole numbers through a double, hence "inf" for 10**400, where the two-decimals
    // flag reports an overflow. 10**100000 has 100001 digits and is refused in all four cells.
    const struct {
        const char* name;
        Number value;
        Cell both_on, two_decimals_only, separator_only, both_off;
    } rows[] = {
        {"whole 5", mpz_class(5), "5.0", "5.00", "5.0", "5"},
        {"1234.5", 1234.5, "1 234.5", "1234.50", "1 234.5", "1234.5"},
        {"0.1+0.2", 0.1 + 0.2, "0.3", "0.30", "0.30000000000000004", "0.30000000000000004"},
        {"1/3", 1.0 / 3, "0.33", "0.33", "0.3333333333333333", "0.3333333333333333"},
        {"0.00001", 0.00001, "0.0", "0.00", "1e-05", "1e-05"},
        {"1e16", 1e16, "1e+16", "10000000000000000.00", "1e+16", "1e+16"},
        {"whole 2**70", power(2, 70), "1.1805916207174113e+21", two_to_70 + ".00",
         "1.1805916207174113e+21", two_to_70},
        {"-1234.5", -1234.5, "-1 234.5", "-1234.50", "-1 234.5", "-1234.5"},
        {"-0.001", -0.001, "-0.0", "-0.00", "-0.001", "-0.001"},
        {"999.999", 999.999, "1 000.0", "1000.00", "999.999", "999.999"},
        {"whole 10**400", power(10, 400), overflow, overflow, "inf", ten_to_400},
        {"-(whole 10**400)", mpz_class(-power(10, 400)), overflow, overflow, "-inf",
         "-" + ten_to_400},
        {"1e308*10", std::numeric_limits<double>::infinity(), "inf", "inf", "inf", "inf"},
        {"NaN", nan_from_operation, "nan", "nan", "nan", "nan"},
        {"whole -1234567", mpz_class(-1234567), "-1 234 567.0", "-1234567.00", "-1 234 567.0",
         "-1234567"},
        {"whole 10**100000", power(10, 100'000), overflow, overflow, overflow, overflow},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        expect_cell(row.value, {true, true}, row.both_on);
        expect_cell(row.value, {true, false}, row.two_decimals_only);
        expect_cell(row.value, {false, true}, row.separator_only);
        expect_cell(row.value, {false, false}, row.both_off);
    }
}

TEST(ClipboardText, TakesTheSecondPieceWithCommasAndNoBlanks) {
    // Pieces are separated by a colon followed by a blank. In "a: b\t.c: d: e" the second piece is
    // "b\t.c"; losing its tab and changing its point gives "b,c". A line without that separator
    // has no second piece and gives nullopt, while "Résultat : " has an empty one and gives an
    // empty text.
    const struct {
        const char16_t* line;
        std::optional<const char16_t*> expected;
    } cases[] = {
        {u"Résultat : 1 234.5", u"1234,5"},
        {u"Résultat : 0.30", u"0,30"},
        {u"Résultat : 1e-05", u"1e-05"},
        {u"Résultat : -0.00", u"-0,00"},
        {u"Résultat : 1 000 000.25", u"1000000,25"},
        {u"Résultat : inf", u"inf"},
        {u"Résultat : ", u""},
        {u"Erreur : Erreur dans la variable TVA: division par zéro", u"ErreurdanslavariableTVA"},
        {u"a: b\t.c: d: e", u"b,c"},
        {u"", std::nullopt},
        {u"Formule non renseignée", std::nullopt},
        {u"Résultat :1.5", std::nullopt},
        {u"Résultat 1.5 :", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(code_points(QStringView(c.line)));
        const std::optional<QString> text = clipboard_text(QStringView(c.line));
        // Must be fatal: if just one side had a value, the comparison below would read an empty
        // optional.
        ASSERT_EQ(text.has_value(), c.expected.has_value());
        if (text) {
            EXPECT_EQ(*text, QStringView(*c.expected)) << code_points(*text);
        }
    }
}

}  // namespace
}  // namespace velmora
