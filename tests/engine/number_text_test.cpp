/*
 * Checks the texts the engine writes for numbers and the reading of such texts back into doubles.
 * Canonical text keeps the shortest digits that give the same double, two-decimal text rounds, and
 * grouped text separates thousands; read_double is the way back, and the random test joins it to
 * canonical text in a round trip. Expected values near the limits are built with GMP integers from
 * the overflow threshold, and doubles are compared by their bits where the sign of zero matters.
 * The last test repeats a few conversions under a French locale, whose decimal comma must not
 * show.
 */
#include "engine/number_text.h"
#include "engine/display.h"
#include "tests/platform_expectations.h"
#include "tests/shown.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <random>
#include <stdexcept>
#include <string>

namespace velmora {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double largest = std::numeric_limits<double>::max();

using namespace Qt::StringLiterals;
using test_support::code_points;

// The bit pattern in hexadecimal, for failure messages where two doubles could print alike.
// to_chars writes no terminating NUL, so the string is cut at end.ptr.
std::string hex_bits(double value) {
    char hex[32];
    const auto end = std::to_chars(hex, hex + sizeof hex, std::bit_cast<std::uint64_t>(value), 16);
    return "0x" + std::string(hex, end.ptr);
}

// Unlike ==, this tells -0.0 from 0.0. Two NaNs match here when their bits are the same, so tests
// for NaN use std::isnan instead.
bool same_bits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

mpz_class power(unsigned long base, unsigned long exponent) {
    mpz_class result;
    mpz_ui_pow_ui(result.get_mpz_t(), base, exponent);
    return result;
}

// 2^1024 - 2^970: the smallest magnitude that rounds beyond the largest double.
mpz_class double_overflow_threshold() {
    // The largest double is 2^1024 - 2^971, so this value lies halfway between it and 2^1024. A
    // tie goes to the even neighbour, which is 2^1024 and out of range. Taking another 2^970 away
    // gives the largest double itself, as the two-decimal tests do.
    return power(2, 1024) - power(2, 970);
}

// The mpz_class parameter turns a GMP expression such as `threshold - 1` into a finished number
// before its digits are asked for.
std::string text_of(const mpz_class& whole) {
    return whole.get_str();
}

TEST(CanonicalDoubleText, WritesShortestDigitsInFixedOrScientificForm) {
    // 1e308 * 10 is infinite and infinity minus infinity is NaN. The volatile variable makes the
    // program compute it at run time, where the sign bit of the result depends on the processor;
    // the text must be "nan" for either sign.
    const double minus_nan_from_operation = [] {
        volatile double big = 1e308;
        return big * 10 - big * 10;
    }();
    // The form changes between 0.0001 and 1e-05 and between 9999999999999998.0 and 1e+16, and
    // exponents have at least two digits. 1 + 2^-17 is exactly 1.00000762939453125, halfway
    // between two 17-digit texts, and the one ending in the even digit 2 is expected.
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {0.00012345, "0.00012345"},
        {0.000012345, "1.2345e-05"},
        {2.5, "2.5"},
        {5.0, "5.0"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {1e15, "1000000000000000.0"},
        {9999999999999998.0, "9999999999999998.0"},
        {1e16, "1e+16"},
        {1.5e16, "1.5e+16"},
        {1.0 + std::ldexp(1.0, -17), "1.0000076293945312"},
        {1.0 / 3, "0.3333333333333333"},
        {0.1 + 0.2, "0.30000000000000004"},
        {-1234.5, "-1234.5"},
        {123456.789, "123456.789"},
        {-0.001, "-0.001"},
        {1.2345e100, "1.2345e+100"},
        {1e-100, "1e-100"},
        {-2.5e-7, "-2.5e-07"},
        {5e-324, "5e-324"},
        {largest, "1.7976931348623157e+308"},
        {std::ldexp(1.0, 70), "1.1805916207174113e+21"},
        {inf, "inf"},
        {-inf, "-inf"},
        {nan, "nan"},
        {std::copysign(nan, -1.0), "nan"},
        {minus_nan_from_operation, "nan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        const QString text = canonical_double_text(c.value);
        EXPECT_EQ(text.toStdString(), c.expected) << code_points(text);
        EXPECT_EQ(canonical_text(Number(c.value)).value(), text);
    }
}

// Independent check of the rewriting: in the fixed range the text must be what to_chars
// writes in fixed form (plus ".0" for whole values), elsewhere its scientific form, and
// every text must read back to the very same double.
TEST(CanonicalDoubleText, RoundTripsAndMatchesTheShortestFormsOfManyDoubles) {
    // The fixed seed gives the same raw sequence on each run, so a failure can be repeated.
    std::mt19937_64 random(20240611);
    std::uniform_int_distribution<int> binary_exponent(-80, 80);
    std::uniform_int_distribution<std::uint64_t> mantissa(0, (std::uint64_t{1} << 53) - 1);
    std::uniform_int_distribution<int> decimals(0, 12);
    for (int i = 0; i < 300'000; ++i) {
        double value = 0;
        // Three kinds of value take turns: raw bit patterns, which reach the extreme exponents;
        // 53-bit mantissas scaled to magnitudes below 2^80, which fall on both sides of the fixed
        // range; and decimals of at most eight digits divided by up to 10^12, whose shortest text
        // is usually short.
        switch (i % 3) {
            case 0:
                value = std::bit_cast<double>(random());
                break;
            case 1:
                value =
                    std::ldexp(static_cast<double>(mantissa(random)), binary_exponent(random) - 53);
                break;
            default:
                value = static_cast<double>(mantissa(random) % 100'000'000) /
                        std::pow(10.0, decimals(random));
        }
        // Raw bit patterns include infinities and NaNs, and a NaN need not come back with the same
        // bits.
        if (!std::isfinite(value)) continue;
        // Since 2 and 3 share no factor, each of the three kinds is negated in half of its turns.
        if (i % 2) value = -value;

        const QString text = canonical_double_text(value);
        char buffer[64];
        const bool fixed = std::fabs(value) >= 1e-4 && std::fabs(value) < 1e16;
        const auto end =
            std::to_chars(buffer, buffer + sizeof buffer, value,
                          fixed ? std::chars_format::fixed : std::chars_format::scientific);
        std::string expected(buffer, end.ptr);
        // to_chars writes 5.0 as "5", while the canonical text keeps ".0" to mark a double.
        if (fixed && expected.find('.') == std::string::npos) expected += ".0";
        // ASSERT ends the test at the first mismatch instead of reporting up to 300,000 of them.
        ASSERT_EQ(text.toStdString(), expected) << hex_bits(value);
        ASSERT_TRUE(same_bits(read_double(text), value)) << text.toStdString();
    }
}

TEST(CanonicalText, WritesWholeNumbersUpToTheDigitLimit) {
    // The limit counts digits and not the sign: 10^100000 - 1 is 100,000 nines, and its negative
    // is accepted with one character more.
    const struct {
        mpz_class value;
        std::string expected;
    } cases[] = {
        {mpz_class(0), "0"},
        {mpz_class(5), "5"},
        {mpz_class(-12), "-12"},
        {power(2, 70), "1180591620717411303424"},
        {-power(2, 70), "-1180591620717411303424"},
        {power(10, 99'999), "1" + std::string(99'999, '0')},
        {power(10, 100'000) - 1, std::string(100'000, '9')},
        {1 - power(10, 100'000), "-" + std::string(100'000, '9')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.substr(0, 30));
        const Expected<QString> text = canonical_text(Number(c.value));
        ASSERT_TRUE(text.has_value()) << text.error().message.toStdString();
        EXPECT_EQ(text->toStdString(), c.expected);
    }
}

TEST(CanonicalText, RefusesWholeNumbersPastTheDigitLimit) {
    // 10^100000 has 100,001 digits, the smallest magnitude past the limit. The negated value is
    // wrapped in mpz_class because a GMP negation has an expression type of its own, and the list
    // needs one element type.
    for (const mpz_class& value :
         {power(10, 100'000), mpz_class(-power(10, 100'000)), power(7, 200'000)}) {
        const Expected<QString> text = canonical_text(Number(value));
        ASSERT_FALSE(text.has_value());
        EXPECT_EQ(text.error().kind, FailureKind::overflow);
        EXPECT_EQ(text.error().message,
                  u"dépassement de capacité : nombre entier de plus de 100000 chiffres"_s);
    }
}

TEST(ReadDouble, ReadsCanonicalAndTwoDecimalTexts) {
    // The smallest positive double is about 4.94e-324, so 3e-324 rounds up to it and 2e-324 falls
    // to zero. Range is judged on the whole value: "0.00000000000000000001e+330" is 1e310 and so
    // infinite, while "100000e-330" is 1e-325 and so zero. A negative text that underflows must
    // give -0.0, which the bit comparison checks.
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"5", 5.0},
        {"5.0", 5.0},
        {"-1234.50", -1234.5},
        {"0.30", 0.3},
        {"0.30000000000000004", 0.1 + 0.2},
        {"1e-05", 0.00001},
        {"1e+16", 1e16},
        {"1.2345e+100", 1.2345e100},
        {"2.5E3", 2500.0},
        {"0.00", 0.0},
        {"-0.00", -0.0},
        {"-0.0", -0.0},
        {"1180591620717411303424", std::ldexp(1.0, 70)},
        {"99999999999999991611392.00", 1e23},
        {"1.7976931348623157e+308", largest},
        {"5e-324", 5e-324},
        {"3e-324", 5e-324},
        {"1e400", inf},
        {"-1e400", -inf},
        {"0.00000000000000000001e+330", inf},
        {"1e-400", 0.0},
        {"-1e-400", -0.0},
        {"2e-324", 0.0},
        {"100000e-330", 0.0},
        {"-123456789e-99999999999999999999", -0.0},
        {"inf", inf},
        {"-inf", -inf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const double value = read_double(QString::fromLatin1(c.text));
        EXPECT_TRUE(same_bits(value, c.expected))
            << hex_bits(value) << " instead of " << hex_bits(c.expected);
    }
    // Kept out of the table because NaN has many bit patterns.
    EXPECT_TRUE(std::isnan(read_double(u"nan")));
}

TEST(ReadDouble, SwitchesToInfinityExactlyAtTheOverflowThreshold) {
    const mpz_class threshold = double_overflow_threshold();
    const std::string digits = threshold.get_str();
    // The threshold has 309 digits, so its first digit with e+308 keeps the scale. Cutting after
    // 41 digits leaves a value just under the threshold, which must still read as the largest
    // double.
    const std::string below_scientific = digits.substr(0, 1) + "." + digits.substr(1, 40) + "e+308";
    const struct {
        std::string text;
        double expected;
    } cases[] = {
        {text_of(threshold - 1), largest},  {text_of(threshold - 1) + ".99", largest},
        {text_of(1 - threshold), -largest}, {below_scientific, largest},
        {text_of(threshold), inf},          {text_of(threshold) + ".00", inf},
        {text_of(-threshold), -inf},        {text_of(threshold + 1), inf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        const double value = read_double(QString::fromStdString(c.text));
        EXPECT_TRUE(same_bits(value, c.expected)) << hex_bits(value);
    }
}

TEST(ReadDouble, GivesNaNForTextsOutsideItsForm) {
    // Comma, spaces, plus sign, hexadecimal, other spellings of infinity and non-ASCII digits are
    // all refused. NaN is also what the text "nan" gives, so the returned value alone does not
    // tell a refused text from that one.
    for (const char16_t* text :
         {u"", u"-", u".", u"e5", u"1e", u"1e+", u"+1", u"--1", u"1,5", u" 1", u"1 234.5", u"1.2.3",
          u"0x10", u"infinity", u"Inf", u"-nan", u"١٢", u"1é"}) {
        SCOPED_TRACE(code_points(QString::fromUtf16(text)));
        EXPECT_TRUE(std::isnan(read_double(QStringView(text))));
    }
}

TEST(TwoDecimalText, RoundsTheExactBinaryValueToTwoDecimals) {
    // 0.125 and 0.375 are exact in binary, so they are true ties and go to the even digit: 0.12
    // and 0.38. The others follow their stored value: 2.675 is held slightly below and gives 2.67,
    // 0.005 slightly above and gives 0.01. Whole numbers show the double nearest to them, so 10^23
    // becomes 99999999999999991611392.00, and one less than the threshold becomes the largest
    // double.
    const struct {
        Number value;
        std::string expected;
    } cases[] = {
        {0.125, "0.12"},
        {0.375, "0.38"},
        {2.675, "2.67"},
        {0.005, "0.01"},
        {0.015, "0.01"},
        {1234.5, "1234.50"},
        {1.0 / 3, "0.33"},
        {999.999, "1000.00"},
        {0.00001, "0.00"},
        {-0.001, "-0.00"},
        {-0.0, "-0.00"},
        {0.0, "0.00"},
        {1e16, "10000000000000000.00"},
        {1e23, "99999999999999991611392.00"},
        {largest, text_of(double_overflow_threshold() - power(2, 970)) + ".00"},
        {inf, "inf"},
        {-inf, "-inf"},
        {std::copysign(nan, -1.0), "nan"},
        {mpz_class(5), "5.00"},
        {mpz_class(-7), "-7.00"},
        {power(2, 70), "1180591620717411303424.00"},
        {power(10, 23), "99999999999999991611392.00"},
        {mpz_class(double_overflow_threshold() - 1),
         text_of(double_overflow_threshold() - power(2, 970)) + ".00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.substr(0, 30));
        const Expected<QString> text = two_decimal_text(c.value);
        ASSERT_TRUE(text.has_value()) << text.error().message.toStdString();
        EXPECT_EQ(text->toStdString(), c.expected);
    }
}

TEST(TwoDecimalText, RefusesWholeNumbersBeyondTheDoubleRange) {
    // The limit here is the double range, not the digit count: the threshold has 309 digits, well
    // within what canonical_text accepts, yet it has no finite double.
    for (const mpz_class& value :
         {double_overflow_threshold(), mpz_class(-double_overflow_threshold()), power(10, 400),
          power(10, 200'000)}) {
        const Expected<QString> text = two_decimal_text(Number(value));
        ASSERT_FALSE(text.has_value());
        EXPECT_EQ(text.error().kind, FailureKind::overflow);
    }
}

TEST(GroupedText, GroupsIntegerDigitsOfFixedTextsByThrees) {
    // Groups are counted leftwards from the point and the sign is not counted, so -999.5 gets no
    // separator and the decimals of 1234567.891 stay together. Texts in scientific form,
    // infinities and NaN pass unchanged.
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {1234.5, "1 234.5"},
        {-1234.5, "-1 234.5"},
        {999.0, "999.0"},
        {-999.5, "-999.5"},
        {1000.0, "1 000.0"},
        {123456.0, "123 456.0"},
        {1234567.891, "1 234 567.891"},
        {-12345.0, "-12 345.0"},
        {1e15, "1 000 000 000 000 000.0"},
        {0.3, "0.3"},
        {-0.0, "-0.0"},
        {0.0001, "0.0001"},
        {1e16, "1e+16"},
        {-1.2345e100, "-1.2345e+100"},
        {1e-05, "1e-05"},
        {inf, "inf"},
        {-inf, "-inf"},
        {nan, "nan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        const QString text = grouped_text(c.value);
        EXPECT_EQ(text.toStdString(), c.expected) << code_points(text);
    }
}

// The French locale's name on this system.
const char* french_locale_name() {
    // The first name has the Windows form, the second the POSIX form.
    return on_this_platform("French_France.1252", "fr_FR.UTF-8");
}

// Sets the C locale and Qt's default locale to French for one test, and the C++ global
// locale too where the C++ library knows named locales (MinGW's knows only "C").
class FrenchLocale {
  public:
    // Called with a null name, setlocale only reports the current locale. Its result is copied
    // into a string because a later setlocale call may overwrite it. The other two members start
    // as copies of the current C++ and Qt defaults, all taken before anything is changed.
    FrenchLocale() : c_locale_(std::setlocale(LC_ALL, nullptr)), cpp_locale_(), qt_locale_() {
        // A null result means that the locale is not available and that nothing was changed, so
        // active_ stays false and the destructor has nothing to undo.
        if (!std::setlocale(LC_ALL, french_locale_name())) return;
        try {
            // The named locale is built before global() is called, so if its constructor throws,
            // the C++ locale stays as it was while the C locale set above remains French.
            std::locale::global(std::locale(french_locale_name()));
        } catch (const std::runtime_error&) {
            // MinGW's C++ library knows only the "C" locale: the C locale alone is French.
        }
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        active_ = true;
    }
    ~FrenchLocale() {
        if (!active_) return;
        // Setting a named C++ global locale also sets the C locale, so the saved C locale is put
        // back after it and has the last word.
        std::locale::global(cpp_locale_);
        std::setlocale(LC_ALL, c_locale_.c_str());
        QLocale::setDefault(qt_locale_);
    }
    // A copy would restore the saved locales a second time, perhaps while a test still needs the
    // French ones.
    FrenchLocale(const FrenchLocale&) = delete;
    FrenchLocale& operator=(const FrenchLocale&) = delete;

    bool active() const { return active_; }

  private:
    std::string c_locale_;
    std::locale cpp_locale_;
    QLocale qt_locale_;
    bool active_ = false;
};

TEST(NumberTexts, IgnoreTheFrenchLocale) {
    FrenchLocale french;
    // GTEST_SKIP returns from the test, and so the checks below run under the French locale or not
    // at all.
    if (!french.active()) GTEST_SKIP() << "locale " << french_locale_name() << " is not installed";
    // Makes sure that the decimal comma is in force; without it the checks below would pass and
    // prove nothing.
    ASSERT_EQ(std::localeconv()->decimal_point, std::string(","));

    EXPECT_EQ(canonical_double_text(1234.5), u"1234.5");
    EXPECT_EQ(canonical_double_text(0.00001), u"1e-05");
    EXPECT_EQ(canonical_text(Number(power(10, 30))).value(), u"1000000000000000000000000000000");
    EXPECT_EQ(two_decimal_text(Number(-1234.567)).value(), u"-1234.57");
    EXPECT_EQ(grouped_text(1234567.5), u"1 234 567.5");
    EXPECT_EQ(read_double(u"1234.5"), 1234.5);
    EXPECT_EQ(read_double(u"1e-05"), 0.00001);
    EXPECT_TRUE(std::isnan(read_double(u"1234,5")));
    // With both flags set the number is grouped and keeps its single decimal, 1 234.5 and not 1
    // 234.50; two decimals appear once the second flag is off.
    EXPECT_EQ(format_result(Number(1234.5), {true, true}).value(), u"1 234.5");
    EXPECT_EQ(format_result(Number(1234.5), {true, false}).value(), u"1234.50");
}

}  // namespace
}  // namespace velmora
