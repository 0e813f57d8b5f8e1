/*
 * Checks evaluate from the text of a formula to its outcome, which is either a Number, whole or
 * double, or a failure with a kind and a message. Many tests are tables handed to expect_values or
 * expect_failures, which evaluate each row and compare. Values are compared as the text made by
 * describe, so one comparison covers the kind, the exact bits and the sign of zero. The tests that
 * build long texts with repeated cover the order of failures and the limits on digits, work and
 * nesting.
 */
#include "engine/evaluator.h"

#include "engine/failure.h"
#include "tests/shown.h"

#include <QList>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

using velmora::evaluate;
using velmora::FailureKind;
using velmora::Number;
using namespace Qt::StringLiterals;

namespace {

enum class Kind { whole, dbl };

// "whole 5", "double 5.0": the kind and exact value, readable on a mismatch. Doubles are
// written in hexadecimal so that every bit shows (and the sign of zero).
std::string describe(const Number& n) {
    if (n.is_whole()) return "whole " + n.whole().get_str();
    // The longest hexadecimal form of a double takes about two dozen characters, so the conversion
    // cannot run out of room.
    char buffer[64];
    const double d = n.dbl();
    // All NaNs get one description, because their sign and payload bits are not part of what the
    // tables expect.
    if (std::isnan(d)) return "double nan";
    auto end = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::hex).ptr;
    return "double " + std::string(buffer, end);
}

// Expected value written as the reader of the table would: "5", "0.5", "-0.0", "inf", "nan".
std::string expected_description(Kind kind, const char* text) {
    // Whole values go through mpz_class, so an expected value may have more digits than a built-in
    // integer holds.
    if (kind == Kind::whole) return describe(Number(mpz_class(text)));
    double d = 0.0;
    const auto result = std::from_chars(text, text + std::strlen(text), d);
    // Without this check a mistyped entry would leave d at 0.0 and be compared as if zero had been
    // expected.
    EXPECT_EQ(result.ec, std::errc()) << "bad expected value in the table: " << text;
    return describe(Number(d));
}

// A failure's text starts with "failure ", which no value's description does. A row that expects a
// value can therefore be compared without testing for success first, and the mismatch shows the
// failure's kind and message.
std::string describe(const velmora::Expected<Number>& result) {
    if (result) return describe(*result);
    return std::string("failure ") + velmora::failure_kind_name(result.error().kind) + ": " +
           result.error().message.toStdString();
}

struct ValueRow {
    const char16_t* text;
    Kind kind;
    const char* value;
};

// Takes the rows in order and goes on after a mismatch, so one run reports all the wrong rows of a
// table.
void expect_values(std::initializer_list<ValueRow> rows) {
    for (const ValueRow& row : rows) {
        SCOPED_TRACE(QString::fromUtf16(row.text).toStdString());
        EXPECT_EQ(describe(evaluate(row.text)), expected_description(row.kind, row.value));
    }
}

struct FailureRow {
    const char16_t* text;
    FailureKind kind;
};

// Unlike expect_values, this stops at the first row that gives a value, since there is then no
// error to read. The assertion leaves only this helper: the rest of the calling test still runs.
void expect_failures(std::initializer_list<FailureRow> rows) {
    for (const FailureRow& row : rows) {
        SCOPED_TRACE(QString::fromUtf16(row.text).toStdString());
        const auto result = evaluate(row.text);
        ASSERT_FALSE(result.has_value()) << describe(result);
        // The names are compared instead of the enumerators so that a mismatch is readable, and
        // the std::string makes it a comparison of contents.
        EXPECT_EQ(velmora::failure_kind_name(result.error().kind),
                  std::string(velmora::failure_kind_name(row.kind)))
            << result.error().message.toStdString();
        // A failure of any kind must carry a text to show.
        EXPECT_FALSE(result.error().message.isEmpty());
    }
}

QString repeated(QStringView piece, int times) {
    QString text;
    // Reserving the full size avoids repeated growth for the texts of a million units below.
    text.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i) text.append(piece);
    return text;
}

constexpr auto W = Kind::whole;
constexpr auto D = Kind::dbl;

TEST(Evaluate, ComputesTheReferenceExamples) {
    expect_values({
        {u"2+3", W, "5"},
        {u"2+3.0", D, "5.0"},
        {u"10/4", D, "2.5"},
        {u"4/2", D, "2.0"},
        {u"1/3", D, "0.3333333333333333"},
        {u"0.1+0.2", D, "0.30000000000000004"},
        {u"-7//2", W, "-4"},
        {u"7.5//2", D, "3.0"},
        {u"1//0.1", D, "9.0"},
        {u"-7%2", W, "1"},
        {u"7%-2", W, "-1"},
        {u"-7.5%2", D, "0.5"},
        {u"4.0%-2", D, "-0.0"},
        {u"2**3**2", W, "512"},
        {u"2**-1", D, "0.5"},
        {u"-2**2", W, "-4"},
        {u"--3", W, "3"},
        {u"2**70", W, "1180591620717411303424"},
        {u"math.sqrt(16)", D, "4.0"},
        {u"abs(-2.5)", D, "2.5"},
        {u"1e308*10", D, "inf"},
    });
}

// One double operand makes the result a double; otherwise whole numbers stay whole and exact at
// any size, except with /. The last row divides two whole numbers that are each too large for a
// double, yet their quotient is 10.0, so / on whole numbers must not convert the operands first.
TEST(Evaluate, KeepsTheKindThroughEachOperator) {
    expect_values({
        {u"2*3", W, "6"},
        {u"2*3.0", D, "6.0"},
        {u"7-2", W, "5"},
        {u"7.0-2", D, "5.0"},
        {u"7//2", W, "3"},
        {u"7.0//2", D, "3.0"},
        {u"7%2", W, "1"},
        {u"7%2.0", D, "1.0"},
        {u"2**2", W, "4"},
        {u"2**2.0", D, "4.0"},
        {u"abs(-5)", W, "5"},
        {u"abs(5.0)", D, "5.0"},
        {u"-5", W, "-5"},
        {u"+5.0", D, "5.0"},
        {u"math.sqrt(2.25)", D, "1.5"},
        {u"99999999999999999999+1", W, "100000000000000000000"},
        {u"-(2**64)*2**64", W, "-340282366920938463463374607431768211456"},
        {u"10**400//10**399", W, "10"},
        {u"10**400/10**399", D, "10.0"},
    });
}

// Ties go to the even neighbour: 2**53+1 lies midway between two doubles and falls to
// 9007199254740992, while 2**53+3 rises to 9007199254740996. The expected 9007199254740991.5 is
// itself no double; it rounds to 9007199254740992 exactly as the sum does.
TEST(Evaluate, ConvertsWholeOperandsToTheNearestDouble) {
    expect_values({
        {u"2**53+1+0.0", D, "9007199254740992.0"},
        {u"(2**53+3)*1.0", D, "9007199254740996.0"},
        {u"0.5+(2**53-1)", D, "9007199254740991.5"},
        {u"(2**1024-2**970-1)*1.0", D, "1.7976931348623157e308"},
        {u"-(2**1024-2**970-1)/1.0", D, "-1.7976931348623157e308"},
        {u"math.sqrt(2**1024-2**970-1)", D, "1.3407807929942596e154"},
        {u"math.sqrt(2**54+4)", D, "134217728.0"},
        {u"(2**1024-2**970-1)//1e308", D, "1.0"},
    });
    // The largest double is 2**1024-2**971. The value 2**1024-2**970 is midway to 2**1024 and
    // would round up out of range, so it fails, while one less still converts to the largest
    // double. In the last row the failed conversion comes before the division by zero to its
    // right.
    expect_failures({
        {u"(2**1024-2**970)*1.0", FailureKind::overflow},
        {u"1.0-(2**1024-2**970)", FailureKind::overflow},
        {u"(2**1024-2**970)**0.5", FailureKind::overflow},
        {u"(10**400)%1.5", FailureKind::overflow},
        {u"10**400+1.0+1/0", FailureKind::overflow},
    });
}

// A sign inside an exponent covers the power that follows it: 2**-2**2 is 2**-(2**2), or 2**-4,
// which is 0.0625. In 2**-1*4 the exponent ends before the product, giving 0.5*4. The other binary
// operators group from the left, so 10-4-3 is 6-3 and 2*3%4 is 6%4.
TEST(Evaluate, FollowsPrecedenceAndAssociativity) {
    expect_values({
        {u"1+2*3", W, "7"},
        {u"(1+2)*3", W, "9"},
        {u"10-4-3", W, "3"},
        {u"2*3%4", W, "2"},
        {u"100//10//3", W, "3"},
        {u"2**-2**2", D, "0.0625"},
        {u"-2**-2", D, "-0.25"},
        {u"2**-1*4", D, "2.0"},
        {u"-+-+2", W, "2"},
        {u"2*-3", W, "-6"},
        {u"2--3", W, "5"},
        {u"(-2)**2", W, "4"},
        {u"abs(-3)**2", W, "9"},
        {u"-abs(-3)", W, "-3"},
        {u"math.sqrt(math.sqrt(16))", D, "2.0"},
        {u"((((7))))", W, "7"},
    });
}

// Leading zeros are accepted when the literal is all zeros or is a double, as in 00, 05.5 and
// 05e3. A literal too large for a double gives infinity and one too small gives zero, without
// failure. The magnitude depends on digits and exponent together: 0.0000000001e318 is 1e308
// although its exponent alone is out of range. Exponents of 23 digits must not wrap around. The
// last three rows lie around the limit of 64-bit integers.
TEST(Evaluate, ReadsLiterals) {
    expect_values({
        {u"00", W, "0"},
        {u"0", W, "0"},
        {u"5.", D, "5.0"},
        {u".5", D, "0.5"},
        {u"1e5", D, "100000.0"},
        {u"1e-05", D, "0.00001"},
        {u"1.5E+3", D, "1500.0"},
        {u"5.e1", D, "50.0"},
        {u"05.5", D, "5.5"},
        {u"05e3", D, "5000.0"},
        {u"1e400", D, "inf"},
        {u"1e-400", D, "0.0"},
        {u"-1e-400", D, "-0.0"},
        {u"5e-324", D, "5e-324"},
        {u"2.4703282292062328e-324", D, "5e-324"},
        {u"0.0000000001e318", D, "1e308"},
        {u"1000000000000e-330", D, "1e-318"},
        {u"0.00000000001e99999999999999999999999", D, "inf"},
        {u"100000000000e-99999999999999999999999", D, "0.0"},
        {u"18446744073709551616", W, "18446744073709551616"},
        {u"18446744073709551615", W, "18446744073709551615"},
        {u"9999999999999999999", W, "9999999999999999999"},
    });
}

// A line break counts as a blank within parentheses, those of a call included, and also before or
// after the whole formula. A blank may separate a function's name from its parenthesis.
TEST(Evaluate, IgnoresBlanksAndLineBreaksInsideParentheses) {
    expect_values({
        {u" 1 +\t2 ", W, "3"},
        {u"(1+\n2)", W, "3"},
        {u"(1\r\n+ 2)", W, "3"},
        {u"abs(\n-2\n)", W, "2"},
        {u"abs (-2)", W, "2"},
        {u"math.sqrt\t(4)", D, "2.0"},
        {u"\n1+2\n", W, "3"},
        {u"2 ** 3", W, "8"},
        {u"7 // 2", W, "3"},
    });
}

// Overflow depends on the operator: 1e308**2 fails, whereas 1e308*10 gives infinity in the first
// table. A whole number too large for a double also fails as soon as it meets one, or when / needs
// it as a double.
TEST(Evaluate, ReportsTheReferenceFailures) {
    expect_failures({
        {u"1/0", FailureKind::division_by_zero},
        {u"1%0", FailureKind::division_by_zero},
        {u"1//0", FailureKind::division_by_zero},
        {u"1/0.0", FailureKind::division_by_zero},
        {u"0**-1", FailureKind::division_by_zero},
        {u"1e308**2", FailureKind::overflow},
        {u"10.0**400", FailureKind::overflow},
        {u"10**400+1.0", FailureKind::overflow},
        {u"10**400/1", FailureKind::overflow},
        {u"math.sqrt(-1)", FailureKind::domain},
        {u"x+1", FailureKind::unknown_name},
        {u"2 3", FailureKind::syntax},
        {u"05", FailureKind::syntax},
        {u"[1]", FailureKind::syntax},
        {u"1;2", FailureKind::syntax},
        {u"()", FailureKind::syntax},
        {u"abs()", FailureKind::argument_count},
    });
}

// In (1)\n+2 the line break comes after the parenthesis has closed, so it is refused like the one
// in 1+\n2. A dotted name allows no blank inside it, and a known function without its call is a
// syntax failure, not an unknown name. The no-break space is not a blank, and digits of other
// scripts do not start a number.
TEST(Evaluate, RefusesWhatTheSyntaxDoesNotDescribe) {
    expect_failures({
        {u"", FailureKind::syntax},
        {u" \t ", FailureKind::syntax},
        {u"\n", FailureKind::syntax},
        {u"1+\n2", FailureKind::syntax},
        {u"1\n+2", FailureKind::syntax},
        {u"(1)\n+2", FailureKind::syntax},
        {u"007", FailureKind::syntax},
        {u"2* *3", FailureKind::syntax},
        {u"2/ /3", FailureKind::syntax},
        {u"2***3", FailureKind::syntax},
        {u"2x", FailureKind::syntax},
        {u"2(3)", FailureKind::syntax},
        {u"(2)(3)", FailureKind::syntax},
        {u"(2)3", FailureKind::syntax},
        {u"1.5.5", FailureKind::syntax},
        {u"1..2", FailureKind::syntax},
        {u".", FailureKind::syntax},
        {u"1e", FailureKind::syntax},
        {u"1e+", FailureKind::syntax},
        {u"0x1F", FailureKind::syntax},
        {u"1_000", FailureKind::syntax},
        {u"2j", FailureKind::syntax},
        {u"1+", FailureKind::syntax},
        {u"*2", FailureKind::syntax},
        {u"2**", FailureKind::syntax},
        {u"(1+2", FailureKind::syntax},
        {u"1+2)", FailureKind::syntax},
        {u")", FailureKind::syntax},
        {u"(1,2)", FailureKind::syntax},
        {u"1,2", FailureKind::syntax},
        {u"abs(1,)", FailureKind::syntax},
        {u"abs(,1)", FailureKind::syntax},
        {u"abs", FailureKind::syntax},
        {u"abs 1", FailureKind::syntax},
        {u"abs+1", FailureKind::syntax},
        {u"math.sqrt", FailureKind::syntax},
        {u"math. sqrt(4)", FailureKind::syntax},
        {u"1<2", FailureKind::syntax},
        {u"1==1", FailureKind::syntax},
        {u"1&2", FailureKind::syntax},
        {u"~1", FailureKind::syntax},
        {u"2^3", FailureKind::syntax},
        {u"{1}", FailureKind::syntax},
        {u"\"1\"", FailureKind::syntax},
        {u"#1", FailureKind::syntax},
        {u"1 # comment", FailureKind::syntax},
        {u"\u00a01", FailureKind::syntax},
        {u"\u0661", FailureKind::syntax},
        {u"\uff11", FailureKind::syntax},
        {u"x\u00b2", FailureKind::syntax},
        {u"\U0001F600", FailureKind::syntax},
        {u"\xd800", FailureKind::syntax},
    });
}

TEST(Evaluate, NamesAreUnknownExceptTheTwoCalls) {
    struct Row {
        const char16_t* text;
        const char16_t* name;
    };
    // A dotted name is reported whole, as math.cos. The spelling is kept as typed: a combining
    // accent is not composed and a mathematical letter is not turned into a plain one. The Arabic
    // digit U+0661 may continue a name, though it cannot start a number.
    const Row rows[] = {
        {u"x+1", u"x"},
        {u"inf", u"inf"},
        {u"-nan", u"nan"},
        {u"_a1", u"_a1"},
        {u"prix_TTC*2", u"prix_TTC"},
        {u"Élan", u"Élan"},
        {u"e\u0301t\u00e9", u"e\u0301t\u00e9"},
        {u"\u0394x", u"\u0394x"},
        {u"\U0001D49C", u"\U0001D49C"},
        {u"x\u0661", u"x\u0661"},
        {u"math", u"math"},
        {u"math.cos(1)", u"math.cos"},
        {u"sin(1)", u"sin"},
        {u"ABS(-1)", u"ABS"},
        {u"abs.x", u"abs.x"},
    };
    for (const Row& row : rows) {
        const QString text = QString::fromUtf16(row.text);
        SCOPED_TRACE(text.toStdString());
        const auto result = evaluate(text);
        ASSERT_FALSE(result.has_value()) << describe(result);
        EXPECT_EQ(result.error().kind, FailureKind::unknown_name);
        EXPECT_EQ(result.error().message,
                  QStringLiteral("nom inconnu : ") + QString::fromUtf16(row.name));
    }
}

// The arguments are computed before they are counted, so a division by zero or an unknown name
// among them is reported instead of the wrong count. Parentheses around an argument do not change
// the count.
TEST(Evaluate, CountsTheArgumentsOfTheCalls) {
    expect_failures({
        {u"abs()", FailureKind::argument_count},
        {u"abs( )", FailureKind::argument_count},
        {u"abs(1,2)", FailureKind::argument_count},
        {u"math.sqrt()", FailureKind::argument_count},
        {u"math.sqrt(4, 9, 16)", FailureKind::argument_count},
        {u"1+abs((1),(2))", FailureKind::argument_count},
        {u"abs(1, 1/0)", FailureKind::division_by_zero},
        {u"abs(1, x)", FailureKind::unknown_name},
    });
    // This call has 100,001 arguments, and such a list must still end in the count failure, not in
    // a limit on size or work.
    const auto many = evaluate(u"abs("_s + repeated(u"10**99,", 100'000) + u"1)"_s);
    ASSERT_FALSE(many.has_value());
    EXPECT_EQ(many.error().kind, FailureKind::argument_count);
    const auto result = evaluate(u"math.sqrt(1,2)");
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().message, u"math.sqrt attend exactement un argument"_s);
}

// A syntax failure anywhere wins over failures of computation to its left, as in 1/0 2. After that
// the first failure from left to right is reported: 1/0+x is a division by zero, x+1/0 an unknown
// name. For an unknown function the name comes first, so sin(1/0) never reaches its argument.
TEST(Evaluate, ParsesEverythingThenComputesLeftBeforeRight) {
    expect_failures({
        {u"1/0 2", FailureKind::syntax},
        {u"x+1/0 (", FailureKind::syntax},
        {u"math.sqrt(-1)+1/0", FailureKind::domain},
        {u"1/0+x", FailureKind::division_by_zero},
        {u"(1/0)**x", FailureKind::division_by_zero},
        {u"1/0*math.sqrt(-1)", FailureKind::division_by_zero},
        {u"10**400*1.0+1/0", FailureKind::overflow},
        {u"2**(1/0)", FailureKind::division_by_zero},
        {u"abs(1/0, 2)", FailureKind::division_by_zero},
        {u"sin(1/0)", FailureKind::unknown_name},
        {u"-x", FailureKind::unknown_name},
    });
    // Three operands are wrong here; the message must name x, the leftmost.
    const auto result = evaluate(u"x+1/0+y");
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().message, QStringLiteral("nom inconnu : x"));

    // The same order in texts long enough to be walked twice rather than kept.
    const QString prefix = repeated(u"1+", 5'000);
    const struct {
        QString text;
        FailureKind kind;
    } long_rows[] = {
        {prefix + u"x+1/0"_s, FailureKind::unknown_name},
        {prefix + u"1/0+x"_s, FailureKind::division_by_zero},
        {repeated(u"1/0+", 5'000) + u"1 2"_s, FailureKind::syntax},
        {prefix + u"abs(1,2)+1/0"_s, FailureKind::argument_count},
    };
    for (const auto& row : long_rows) {
        // These texts share a prefix of 10,000 characters or repeat one piece, so only their tail
        // tells the rows apart.
        SCOPED_TRACE(row.text.right(20).toStdString());
        const auto long_result = evaluate(row.text);
        ASSERT_FALSE(long_result.has_value()) << describe(long_result);
        EXPECT_EQ(long_result.error().kind, row.kind) << long_result.error().message.toStdString();
    }
}

// 1e400 stands for infinity here, and 1e400-1e400 for NaN. A zero remainder takes the divisor's
// sign, so -4.0%2 is 0.0 and 0.0%-2 is -0.0. Rounding down also holds for an infinite divisor:
// -1.0//1e400 is -1.0, not zero, and its remainder is infinity. In 1%0.1 the quotient is 9, which
// leaves almost a full 0.1.
TEST(Evaluate, FloorDivisionAndRemainderOfDoubles) {
    expect_values({
        {u"7.5%2", D, "1.5"},
        {u"-7.5//2", D, "-4.0"},
        {u"7.5//-2", D, "-4.0"},
        {u"7.5%-2", D, "-0.5"},
        {u"-7.5//-2", D, "3.0"},
        {u"-7.5%-2", D, "-1.5"},
        {u"1%0.1", D, "0.09999999999999995"},
        {u"82.0//3.3", D, "24.0"},
        {u"82.0%3.3", D, "2.8000000000000043"},
        {u"-816.6337547669644//1.8800329986817679", D, "-435.0"},
        {u"-4.0%2", D, "0.0"},
        {u"-0.5//2", D, "-1.0"},
        {u"-0.5%2", D, "1.5"},
        {u"0.5//2", D, "0.0"},
        {u"-0.0//2", D, "-0.0"},
        {u"0.0//-2", D, "-0.0"},
        {u"0.0%-2", D, "-0.0"},
        {u"-0.0%2", D, "0.0"},
        {u"1e400//1", D, "nan"},
        {u"1e400%1", D, "nan"},
        {u"1.0//1e400", D, "0.0"},
        {u"1.0%1e400", D, "1.0"},
        {u"-1.0//1e400", D, "-1.0"},
        {u"-1.0%1e400", D, "inf"},
        {u"(1e400-1e400)//2", D, "nan"},
        {u"1e308//1e-308", D, "inf"},
        {u"10**20//3.0", D, "33333333333333331968.0"},
    });
    // A zero divisor fails whatever its sign and even under an infinite dividend, where the
    // division would otherwise give NaN. In the last row the whole operand cannot be converted.
    expect_failures({
        {u"1//0.0", FailureKind::division_by_zero},
        {u"1.5%0", FailureKind::division_by_zero},
        {u"1.5%-0.0", FailureKind::division_by_zero},
        {u"1e400//0", FailureKind::division_by_zero},
        {u"10**400//2.0", FailureKind::overflow},
    });
}

// An exponent of zero gives 1 even for NaN, and a base of 1 gives 1 even for a NaN exponent. An
// infinite operand gives infinity or zero without failure, so 0.0**-1e400 is infinity although
// 0.0**-1 fails. Results too small for a double become zero: 2**-1074 is the smallest positive
// double and 2**-1100 is 0.0.
TEST(Evaluate, PowersOfDoubles) {
    expect_values({
        {u"0**0", W, "1"},
        {u"2.5**0", D, "1.0"},
        {u"(1e400-1e400)**0", D, "1.0"},
        {u"(1e400-1e400)**0.0", D, "1.0"},
        {u"(1e400-1e400)**1", D, "nan"},
        {u"1**(1e400-1e400)", D, "1.0"},
        {u"2**(1e400-1e400)", D, "nan"},
        {u"1e400**-1", D, "0.0"},
        {u"(-1e400)**3", D, "-inf"},
        {u"(-1e400)**0.5", D, "inf"},
        {u"2**1e400", D, "inf"},
        {u"0.5**1e400", D, "0.0"},
        {u"(-2)**1e400", D, "inf"},
        {u"0.0**-1e400", D, "inf"},
        {u"0.0**2", D, "0.0"},
        {u"(-0.0)**3", D, "-0.0"},
        {u"(-0.0)**2", D, "0.0"},
        {u"(-0.0)**0.5", D, "0.0"},
        {u"(-8.0)**2.0", D, "64.0"},
        {u"(-2.0)**3", D, "-8.0"},
        {u"(-2)**-1", D, "-0.5"},
        {u"(-2)**-2", D, "0.25"},
        {u"10.0**-400", D, "0.0"},
        {u"2**-1074", D, "5e-324"},
        {u"2**-1100", D, "0.0"},
        {u"4**0.5", D, "2.0"},
    });
    // A negative exponent makes the power a computation on doubles, so both operands must convert.
    // (10**400)**-1 therefore fails, though 1/(10**400) gives 0.0 in the division test. A finite
    // negative base needs an integral exponent, and 1/3 is a double that is not integral, so no
    // cube root is taken.
    expect_failures({
        {u"0.0**-1", FailureKind::division_by_zero},
        {u"(-0.0)**-0.5", FailureKind::division_by_zero},
        {u"0**-2.5", FailureKind::division_by_zero},
        {u"(-8)**(1/3)", FailureKind::domain},
        {u"(-1)**0.5", FailureKind::domain},
        {u"(-2.0)**-0.5", FailureKind::domain},
        {u"2.0**1024", FailureKind::overflow},
        {u"(-10.0)**309", FailureKind::overflow},
        {u"(10**400)**-1", FailureKind::overflow},
        {u"2**-(10**400)", FailureKind::overflow},
    });
    const auto domain = evaluate(u"(-8)**(1/3)");
    ASSERT_FALSE(domain.has_value());
    EXPECT_EQ(domain.error().message, u"puissance non entière d'un nombre négatif"_s);
}

// Zero keeps its sign: 0/-5 gives -0.0 even from whole operands, and the root of -0.0 is -0.0, not
// a domain failure. Division of doubles may reach infinity, and infinity minus infinity gives NaN,
// both without failure.
TEST(Evaluate, DivisionAndSquareRoot) {
    expect_values({
        {u"-1/3", D, "-0.3333333333333333"},
        {u"0/-5", D, "-0.0"},
        {u"1/(10**400)", D, "0.0"},
        {u"-1/(10**400)", D, "-0.0"},
        {u"1e308/1e-308", D, "inf"},
        {u"math.sqrt(-0.0)", D, "-0.0"},
        {u"math.sqrt(1e400)", D, "inf"},
        {u"math.sqrt(1e400-1e400)", D, "nan"},
        {u"1e308*10-1e308*10", D, "nan"},
        {u"math.sqrt(0)", D, "0.0"},
        {u"math.sqrt(10**300)", D, "1e150"},
    });
    // The divisor is checked before the dividend matters, so NaN over zero fails too. A root fails
    // for a value below zero, infinite or tiny, and a whole operand must first fit a double.
    expect_failures({
        {u"1/-0.0", FailureKind::division_by_zero},
        {u"0/0", FailureKind::division_by_zero},
        {u"(1e400-1e400)/0", FailureKind::division_by_zero},
        {u"math.sqrt(-1e400)", FailureKind::domain},
        {u"math.sqrt(-1e-300)", FailureKind::domain},
        {u"math.sqrt(10**400)", FailureKind::overflow},
    });
}

TEST(Evaluate, BoundsWholeNumbersByTheirDigits) {
    const QString too_long_message =
        u"dépassement de capacité : nombre entier de plus de 100000 chiffres"_s;
    const QString hundred_thousand_nines = repeated(u"9", 100'000);
    // Powers of 1, 0 and -1 stay short, so an exponent of 51 digits is accepted; for -1 its parity
    // decides the sign. Numbers at the limit must still divide exactly: 10**99999 leaves 6 when
    // divided by 7, so the negated number leaves 1.
    expect_values({
        {u"1**(10**50)", W, "1"},
        {u"0**(10**50)", W, "0"},
        {u"(-1)**(10**50+1)", W, "-1"},
        {u"(-1)**(10**50)", W, "1"},
        {u"(10**99999)//10**99998", W, "10"},
        {u"(9*10**99999)//10**99999", W, "9"},
        {u"(-10**99999)%7", W, "1"},
    });
    // The limit counts digits, without the sign or leading zeros: 200,000 zeros are simply 0.
    // 2**332192 has exactly 100,000 digits and 2**332193 has one more. Intermediate results count
    // as well, so (10**99999)**2 fails even though the division after it would bring the number
    // back down.
    const struct {
        QString text;
        bool fits;
    } rows[] = {
        {u"10**99999"_s, true},
        {hundred_thousand_nines, true},
        {u"-"_s + hundred_thousand_nines, true},
        {repeated(u"0", 200'000), true},
        {u"9*10**99999"_s, true},
        {u"2**332192"_s, true},
        {u"(-2)**332192"_s, true},
        {u"10**50000*10**49999"_s, true},
        {u"2**332193"_s, false},
        {u"(-2)**332193"_s, false},
        {u"10**100000"_s, false},
        {u"9**9**9"_s, false},
        {u"2**(10**50)"_s, false},
        {u"(-3)**(10**50+1)"_s, false},
        {u"10**99999*10"_s, false},
        {u"10**50000*10**50000"_s, false},
        {hundred_thousand_nines + u"+1"_s, false},
        {u"-1-"_s + hundred_thousand_nines, false},
        {u"1"_s + repeated(u"0", 100'000), false},
        {u"(10**99999)**2//10**100000"_s, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text.left(40).toStdString());
        const auto result = evaluate(row.text);
        if (row.fits) {
            ASSERT_TRUE(result.has_value()) << describe(result);
            ASSERT_TRUE(result->is_whole());
            // The absolute value drops the minus sign, which would otherwise count as a digit.
            EXPECT_LE(mpz_class(abs(result->whole())).get_str().size(), 100'000u);
        } else {
            // A wrong success could print a very long number, so its description is cut.
            ASSERT_FALSE(result.has_value()) << describe(result).substr(0, 80);
            EXPECT_EQ(result.error().kind, FailureKind::overflow);
            EXPECT_EQ(result.error().message, too_long_message);
        }
    }
    EXPECT_TRUE(too_long_message.contains(u"100000"));
}

TEST(Evaluate, BoundsTheWorkOnVeryLongWholeNumbers) {
    // Each piece meets three numbers of 100,000 digits.
    const QString piece = u"10**99999//10**99998+"_s;
    // Each quotient is 10, so twenty of them add up to 200 within the work limit.
    const auto some = evaluate(repeated(piece, 20) + u"0"_s);
    EXPECT_EQ(describe(some), expected_description(W, "200"));

    // Every number here fits the limit on digits and the sum would be only 500. What fails is the
    // total work over the fifty pieces, reported as an overflow with a message of its own.
    const auto too_many = evaluate(repeated(piece, 50) + u"0"_s);
    ASSERT_FALSE(too_many.has_value());
    EXPECT_EQ(too_many.error().kind, FailureKind::overflow);
    EXPECT_EQ(
        too_many.error().message,
        u"dépassement de capacité : calcul trop long, la limite de travail d'une évaluation est atteinte par les calculs sur de très grands nombres entiers"_s);

    // Numbers of a thousand digits are not counted, however many operations there are.
    const auto moderate = evaluate(repeated(u"2**4000//2**3999+", 20'000) + u"0"_s);
    EXPECT_EQ(describe(moderate), expected_description(W, "40000"));
}

TEST(Evaluate, AcceptsDeepNestingUpToTheBound) {
    const int ok = 1000;
    // An even number of minus signs cancels out, so 1000 of them give 7 and 1001 give -7. The last
    // row is long but not deep: a chain of additions groups from the left and must not count as
    // nesting, even with 100,000 operators.
    const struct {
        QString text;
        Kind kind;
        const char* value;
    } accepted[] = {
        {repeated(u"(", ok) + u"7"_s + repeated(u")", ok), W, "7"},
        {repeated(u"-", ok) + u"7"_s, W, "7"},
        {repeated(u"-", ok + 1) + u"7"_s, W, "-7"},
        {repeated(u"1**", ok) + u"1"_s, W, "1"},
        {repeated(u"abs(", ok) + u"-7"_s + repeated(u")", ok), W, "7"},
        {repeated(u"(-", ok) + u"2"_s + repeated(u")", ok), W, "2"},
        {repeated(u"1+(", ok) + u"1"_s + repeated(u")", ok), W, "1001"},
        {repeated(u"1+", 100'000) + u"1"_s, W, "100001"},
    };
    for (const auto& row : accepted) {
        SCOPED_TRACE(row.text.left(40).toStdString());
        EXPECT_EQ(describe(evaluate(row.text)), expected_description(row.kind, row.value));
    }

    // The first four refused texts follow this constant by going one level past it, while the
    // expected message spells out 2000. The two must agree.
    const int bound = velmora::max_nesting_depth;
    const QString too_deep =
        u"syntaxe invalide : imbrication trop profonde (plus de 2000 niveaux)"_s;
    // The depth is limited for each construct that nests: parentheses, signs, powers and calls. A
    // text of 100,000 unclosed parentheses must be reported as too deep, not as incomplete, so the
    // limit applies before the end of the text is reached.
    const QString refused[] = {
        repeated(u"(", bound + 1) + u"7"_s + repeated(u")", bound + 1),
        repeated(u"-", bound + 1) + u"7"_s,
        repeated(u"2**", bound + 1) + u"2"_s,
        repeated(u"abs(", bound + 1) + u"7"_s + repeated(u")", bound + 1),
        repeated(u"-", 100'000) + u"7"_s,
        repeated(u"(", 100'000),
        repeated(u"(", 100'000) + u"7"_s + repeated(u")", 100'000),
        repeated(u"2**-", 100'000) + u"2"_s,
    };
    for (const QString& text : refused) {
        SCOPED_TRACE(text.left(40).toStdString());
        const auto result = evaluate(text);
        ASSERT_FALSE(result.has_value()) << describe(result);
        EXPECT_EQ(result.error().kind, FailureKind::syntax);
        EXPECT_EQ(result.error().message, too_deep);
    }
}

TEST(Evaluate, HandlesMegabyteFormulas) {
    const int megabyte = 1'000'000;
    // A million digits exceed the limit on whole numbers, so this is an overflow and not a syntax
    // failure.
    const auto digits = evaluate(repeated(u"7", megabyte));
    ASSERT_FALSE(digits.has_value());
    EXPECT_EQ(digits.error().kind, FailureKind::overflow);

    const auto letters = evaluate(repeated(u"é", megabyte));
    ASSERT_FALSE(letters.has_value());
    EXPECT_EQ(letters.error().kind, FailureKind::unknown_name);
    // The name is quoted, cut to its first hundred letters.
    EXPECT_EQ(letters.error().message,
              QStringLiteral("nom inconnu : ") + repeated(u"é", 100) + u'…');

    // The limit on digits concerns whole numbers only; a double literal of any length is rounded
    // to the nearest double.
    const auto double_digits = evaluate(u"0."_s + repeated(u"3", megabyte));
    EXPECT_EQ(describe(double_digits), expected_description(D, "0.3333333333333333"));

    // The text holds 125,000 pieces. The first gives 1.5+6, or 7.5, and each later one adds
    // -1.5+6, or 4.5, so the sum is 7.5+4.5*124999 = 562503.
    const auto sum = evaluate(repeated(u"1.5+2*3-", megabyte / 8) + u"0"_s);
    EXPECT_EQ(describe(sum), expected_description(D, "562503.0"));

    // A long token named in a syntax failure is shortened.
    const auto syntax = evaluate(u"1 "_s + repeated(u"2", megabyte));
    ASSERT_FALSE(syntax.has_value());
    EXPECT_EQ(syntax.error().kind, FailureKind::syntax);
    EXPECT_LT(syntax.error().message.size(), 200);
}

// Positions start at 0 and count characters, not UTF-16 units: U+1D49C takes two units, yet the #
// after the plus sign is at position 2. The whole offending token is quoted, as with 05, but a
// line break is reported by its position alone. A text that ends too early is called incomplete
// and gets no position.
TEST(Evaluate, SyntaxFailuresNameWhatWentWrong) {
    const struct {
        const char16_t* text;
        QString message;
    } rows[] = {
        {u"", u"syntaxe invalide : expression vide"_s},
        {u"   ", u"syntaxe invalide : expression vide"_s},
        {u"1+", u"syntaxe invalide : expression incomplète"_s},
        {u"(1", u"syntaxe invalide : expression incomplète"_s},
        {u"2 3", u"syntaxe invalide : « 3 » inattendu à la position 2"_s},
        {u"é+[1]", u"syntaxe invalide : « [ » inattendu à la position 2"_s},
        {u"\U0001D49C+#", u"syntaxe invalide : « # » inattendu à la position 2"_s},
        {u"05+1", u"syntaxe invalide : « 05 » inattendu à la position 0"_s},
        {u"1+\n2", u"syntaxe invalide à la position 2"_s},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(QString::fromUtf16(row.text).toStdString());
        const auto result = evaluate(row.text);
        ASSERT_FALSE(result.has_value()) << describe(result);
        EXPECT_EQ(result.error().kind, FailureKind::syntax);
        EXPECT_EQ(result.error().message, row.message);
    }
}

}  // namespace
