#pragma once

#include "engine/failure.h"
#include "engine/outcome.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

namespace velmora {

// The checks and rewrites that turn the typed formula language into the evaluator's
// syntax. Positions count Unicode characters from 0; digits and word characters are
// those of any script.

// Unmatched "(" and ")": every ")" without a partner, then the "(" left open, lowest first.
//   "())(" -> {2, 3};  ")1+2(" -> {0, 4}
std::vector<qsizetype> parenthesis_check(QStringView text);

// One mark per run of positions that touch, in increasing order: a megabyte of unmatched
// ")" is one mark. {2, 3, 0} -> {[0, 1), [2, 4)}
std::vector<ErrorMark> marks_of_positions(const std::vector<qsizetype>& positions);

// The first "]" without a partner, or else the earliest "[" left open.
//   "F[G[1]" -> 1;  "F[1]]" -> 4
std::optional<qsizetype> check_brackets(QStringView text);

// Refuses a decimal digit right after "%" ("50%5"), naming the first such pair.
Expected<void> check_invalid_percent_usage(QStringView text);

// Each "(\d+[\.,]?\d*)%" becomes the canonical text of the number divided by 100.
//   "Base*(1+20%)" -> "Base*(1+0.2)";  "0.001%" -> "1e-05"
QString convert_percentages(QStringView text);
// The same for a text it owns, given back without a copy when it holds no percentage.
QString convert_percentages(QString&& text);

// "," is the decimal separator, read as the evaluator's ".": "12,5" -> "12.5". A text
// without "," given to own comes back as it is.
QString replace_decimal_comma(QString&& text);
// The way back, a formula as read in the log given as the user types it: "1.5*2" -> "1,5*2".
QString with_decimal_commas(QStringView recorded);

// "\" is the remainder operator: 7\2 -> 7%2. The form taking a text it owns rewrites it in
// place, so that a long formula is not copied once more.
QString replace_backslash_with_percent(QStringView text);
QString replace_backslash_with_percent(QString&& text);

// "^" is the power operator: 2^10 -> 2**10. A text without "^" given to own comes back as it
// is.
QString replace_power_operator(QStringView text);
QString replace_power_operator(QString&& text);

// The arguments of a call, or the parameters of a function's head, from the text between
// its brackets: cut at each ";", each piece trimmed; an empty text is one empty argument.
//   " 100 ; 20% " -> {"100", "20%"};  "" -> {""};  "a;;b" -> {"a", "", "b"}
QStringList split_arguments(QStringView text);

// After a division by zero: the zero denominators of "(\d+|\w+)\s*/\s*(\d+|\w+)" in the
// working text. "1/0.5+2/0" -> {[2,3), [8,9)}
std::vector<ErrorMark> highlight_division_error(QStringView working_text);

}  // namespace velmora
