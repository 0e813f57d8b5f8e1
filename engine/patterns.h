#pragma once

#include "engine/characters.h"

#include <QStringView>

#include <optional>

// The text patterns of the formula language, one function each, with Unicode classes: a
// digit is a decimal digit of any script, a word character a letter or digit of any
// script or "_". Each must run in linear time on long runs of digits or letters (a
// formula may be a megabyte of digits), which is why some are hand-written scanners.
//
// The scanners work on UTF-16 text and report UTF-16 indices, stepping over characters as
// characters.h does. A search from `from` finds what the
// regular expression would find searching from that index: the leftmost match, its
// repetitions greedy, giving back characters only when the rest of the pattern needs it.
namespace velmora::patterns {

// \d is is_decimal_digit (characters.h).
// \w: a letter or digit of any script, or "_".
bool is_word_character(char32_t c);
// \s: white space, tabs, line breaks and the no-break space included.
bool is_space(char32_t c);

// A matched range [start, end) of UTF-16 indices.
struct Range {
    qsizetype start = 0;
    qsizetype end = 0;
    friend bool operator==(const Range&, const Range&) = default;
};

// "%\d": a percent sign immediately followed by a decimal digit; the match is the pair.
//   "50%5" -> "%5";  "50% 5" -> none
std::optional<Range> find_digit_after_percent(QStringView text, qsizetype from = 0);

// "(\d+[\.,]?\d*)%": digits, at most one "." or ",", more digits, "%". The match holds the
// "%"; the number is [start, end - 1). The digits need not begin a word.
//   "Base*(1+20%)" -> "20%";  "x2%" -> "2%";  "1.2.3%" -> "2.3%";  "7 % 2" -> none
std::optional<Range> find_percentage(QStringView text, qsizetype from = 0);

struct DivisionMatch {
    Range numerator;
    Range denominator;
};

// "(\d+|\w+)\s*/\s*(\d+|\w+)": an operand, optional white space, "/", optional white
// space, an operand; an operand is a run of digits or, failing that, of word characters.
//   "1/0.5" -> "1/0" (denominator "0");  "ab_1 / x2+1" -> "ab_1 / x2";  "1//0" -> none
std::optional<DivisionMatch> find_division(QStringView text, qsizetype from = 0);

// The name of a call "(\w+)\[([^\[\]]*?)\]": the whole run of word characters that ends
// right before the "[" at `open`; empty when none stands there (the "[" then opens no
// call). The calls themselves are found by the scan that expands them (functions.cpp),
// which keeps the "[" still open so that it never reads the text twice.
//   ("2*Calcul_TTC[", 12) -> [2, 12);  ("(ABS[", 4) -> [1, 4);  ("2+[", 2) -> [2, 2)
Range find_call_name(QStringView text, qsizetype open);

}  // namespace velmora::patterns
