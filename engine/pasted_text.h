#pragma once

#include <QString>
#include <QStringView>

namespace velmora {

// Text pasted or dropped into the formula box, with its numbers read as French users copy
// them from spreadsheets, invoices and web pages; typed text never goes through here. Only
// what the formula language would refuse changes:
// - the blanks (space, no-break space U+00A0, narrow no-break space U+202F, thin space
//   U+2009) of a grouped number: one to three digits, then groups of exactly three, then
//   perhaps a decimal part after a comma;
//     "1 234 567,89" -> "1234567,89";  "12 345" -> "12345";  "2 3", "12 34" unchanged
// - the dots of a number grouped by dots before a decimal comma, or by several dots;
//     "1.234,56" -> "1234,56";  "1.234.567" -> "1234567";  "1.234" unchanged (a decimal point)
// - the currency signs "€", "$", "£" and the code "EUR" next to a number, with the blanks
//   between them;
//     "1 234,56 €" -> "1234,56";  "EUR 12" -> "12";  "$A$1" unchanged
// - a minus sign U+2212, or an en dash U+2013 not joining a range, before a digit: "-";
//     "−12,5" -> "-12,5";  "10–12" unchanged
// - the blanks between a number and a "%" that ends it, that is where only blanks and then
//   ")", "]", ";" or the end follow the "%";
//     "12,5 %" -> "12,5%";  "[100;20 %]" -> "[100;20%]";  "7 % 2" unchanged (a remainder)
// - the blanks and line breaks around a paste of one line.
//     "1 234,56\r\n" -> "1234,56"
// A grouped number is one only whole: a digit run joined to it by a blank, a dot or a comma
// that does not fit the grouping leaves it as it is ("1 234 56", "1 234,5 6", "1,2,3").
// Digits are decimal digits of any script, each counted as one character. Each character is
// looked at a bounded number of times: the work is linear in the text's length, whatever it
// holds.
QString read_pasted_text(QStringView pasted);

}  // namespace velmora
