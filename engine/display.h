#pragma once

#include "engine/number.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace velmora {

struct DisplaySettings {
    bool use_two_decimals = true;        // "Deux décimales"
    bool use_thousand_separator = true;  // "Séparateur de milliers"
};

// The display text after "Résultat : ". Overflow failure for a whole number that has no
// two-decimal text (beyond the double range) or no canonical text.
//   format_result(1234.5, {true, true}) -> "1 234.5";  format_result(5, {false, false}) -> "5"
Expected<QString> format_result(const Number& value, DisplaySettings settings);

// The result line that shows `value`: "Résultat : " and its display text. The same text for
// an evaluation and for the display options changed afterwards.
//   result_line_text(1234.5, {true, true}) -> "Résultat : 1 234.5"
Expected<QString> result_line_text(const Number& value, DisplaySettings settings);

// What "Copier le résultat" puts on the clipboard, derived from the result line: the piece
// between the first ": " and the next one (or the end), with "." turned into "," and
// blanks removed; nothing when the line holds no ": " ("Résultat : 1 234.5" -> "1234,5").
std::optional<QString> clipboard_text(QStringView result_line);

}  // namespace velmora
