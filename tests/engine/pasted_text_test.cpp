#include "engine/pasted_text.h"

#include "tests/engine/hand_definitions.h"
#include "tests/shown.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using test_support::shown;

struct Row {
    const char16_t* pasted;
    const char16_t* read;
};

void expect_readings(std::initializer_list<Row> rows) {
    for (const Row& row : rows) {
        SCOPED_TRACE(shown(row.pasted));
        const QString read = read_pasted_text(row.pasted);
        EXPECT_EQ(read, QString::fromUtf16(row.read));
    }
}

void expect_unchanged(std::initializer_list<const char16_t*> texts) {
    for (const char16_t* text : texts) {
        SCOPED_TRACE(shown(text));
        const QString read = read_pasted_text(text);
        EXPECT_EQ(read, QString::fromUtf16(text));
    }
}

TEST(PastedText, GroupedNumbersLoseTheirBlanks) {
    expect_readings({
        {u"1 234 567,89", u"1234567,89"},
        {u"12 345", u"12345"},
        {u"1\u00A0234,56", u"1234,56"},        // LibreOffice, Excel: no-break space
        {u"1\u202F234\u202F567", u"1234567"},  // narrow no-break space
        {u"1\u2009000", u"1000"},              // thin space
        {u"-1 234,5", u"-1234,5"},
        {u"1 234 + 5 678,9", u"1234 + 5678,9"},
        {u"2*(1 234-1 000)/3", u"2*(1234-1000)/3"},
        {u"ABS[-12 345]", u"ABS[-12345]"},
        {u"MAX[1 234;5 678]", u"MAX[1234;5678]"},
        {u"x 1 234", u"x 1234"},
    });
}

TEST(PastedText, DotsGroupingBeforeACommaOrRepeatedGoAway) {
    expect_readings({
        {u"1.234,56", u"1234,56"},
        {u"1.234.567", u"1234567"},
        {u"12.345.678,9", u"12345678,9"},
        {u"-1.234,5*2", u"-1234,5*2"},
    });
}

TEST(PastedText, CurrencySignsMinusSignsAndPercentsEndingANumber) {
    expect_readings({
        {u"1 234,56 €", u"1234,56"},
        {u"1\u00A0234,56\u00A0€", u"1234,56"},
        {u"12€*2", u"12*2"},
        {u"€12", u"12"},
        {u"€ -12", u"-12"},
        {u"$1 234.5", u"$1 234.5"},  // a blank group, then a decimal point: not a grouping
        {u"$12.5+£3", u"12.5+3"},
        {u"12 EUR", u"12"},
        {u"12EUR+EUR 3", u"12+3"},
        {u"−12,5", u"-12,5"},
        {u"5−3", u"5-3"},
        {u"–12,5", u"-12,5"},
        {u"(–5)", u"(-5)"},
        {u"−1 234,56 €", u"-1234,56"},
        {u"12,5 %", u"12,5%"},
        {u"12,5\u202F%", u"12,5%"},
        {u"[100;20 %]", u"[100;20%]"},
        {u"Calcul_TTC[1 234,5;20 %]", u"Calcul_TTC[1234,5;20%]"},
        {u"(1+5,5 % )*2", u"(1+5,5% )*2"},
        {u"1 000 %", u"1000%"},
    });
}

TEST(PastedText, OneLinePasteLosesTheBlanksAndLineBreaksAroundIt) {
    expect_readings({
        {u"1 234,56\r\n", u"1234,56"},
        {u"\t 42\n", u"42"},
        {u"\u00A012 %\u00A0", u"12%"},
        {u"  \n", u""},
        // Several lines keep their line breaks, their numbers read all the same.
        {u"1 234\n+5 678\n", u"1234\n+5678\n"},
    });
}

TEST(PastedText, WhatFitsNoReadingIsPastedAsItIs) {
    expect_unchanged({
        u"2 3",
        u"12 34",
        u"1 2345",
        u"1234 567",
        u"1 234 56",
        u"12 1 234",   // a longer run of groups that does not fit
        u"0 123",      // no group follows a leading zero
        u"1 234,5 6",  // the decimal part runs on into another group
        u"1 234,5,6",
        u"1.234",  // a single dot with no comma is a decimal point
        u"1.234 5",
        u"1.23,4",
        u"1.234.5",
        u"1 234.567",
        u"1,2,3",
        u"1,5 234",
        u"x1 234",  // the digits of a name begin no number
        u"TVA2 345",
        u"1 234abc",
        u"12 EURO",
        u"EUR12",
        u"$A$1",
        u"10–12",  // an en dash joining a range
        u"5 − 3",  // a minus sign before a blank
        u"7 % 2",  // a remainder
        u"20 %*2",
        u"20 % + 5",
        u"12\t345",  // two cells of a row
        u"Calcul_TTC[100;20%]*ABS[-5]+RM1/2^3",
        u"(1+2)*3\\2",
        u"",
    });
}

TEST(PastedText, DigitsOfEveryScriptAreDigits) {
    expect_readings({
        {u"\u0661\u00A0\u0662\u0663\u0664,\u0665", u"\u0661\u0662\u0663\u0664,\u0665"},
        {u"\uFF11 \uFF12\uFF13\uFF14", u"\uFF11\uFF12\uFF13\uFF14"},  // fullwidth
        // A digit beyond the first plane is one character of a group, not two.
        {u"\U0001D7CF \U0001D7D0\U0001D7D1\U0001D7D2 €",
         u"\U0001D7CF\U0001D7D0\U0001D7D1\U0001D7D2"},
        {u"\u0967.\u0968\u0969\u096A,\u096B %", u"\u0967\u0968\u0969\u096A,\u096B%"},
    });
    expect_unchanged({
        u"\U0001D7CF \U0001D7D0\U0001D7D1",  // two digits, though four UTF-16 units
        u"\u0661 \u0662\u0663",
        u"\u0660 \u0661\u0662\u0663",  // a leading zero of another script
        u"x\u0661 \u0662\u0663\u0664",
    });
}

// What the formula language refused before the paste read it now computes as the user meant.
TEST(PastedText, ReadNumbersComputeAsTheirWritersMeantThem) {
    const Definitions definitions = test_support::template_definitions();
    const Row rows[] = {
        {u"1 234,56 €*2", u"Résultat : 2469.12"},
        {u"−1.234,5+1", u"Résultat : -1233.5"},
        {u"Calcul_TTC[1\u00A0000;20\u202F%]", u"Résultat : 1200.0"},
        {u"12 345 678-1.000.000\r\n", u"Résultat : 11345678"},
        {u"200 € * 12,5 %", u"Résultat : 25.0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(shown(row.pasted));
        EXPECT_NE(test_support::run(row.pasted, definitions).result_line,
                  QString::fromUtf16(row.read));
        EXPECT_EQ(test_support::run(read_pasted_text(row.pasted), definitions).result_line,
                  QString::fromUtf16(row.read));
    }
}

}  // namespace
}  // namespace velmora
