/*
 * Checks and rewrites the text of formulas: the checks find unmatched signs, misplaced percents
 * and zero denominators, the rewrites work on percent, comma and operator signs. Scans run on
 * UTF-16 indices, but places are reported as character positions. Forms that own their text can
 * change it in place; the view forms leave the caller's text alone.
 */
#include "engine/formula_language.h"

#include "engine/characters.h"
#include "engine/evaluator.h"
#include "engine/messages.h"
#include "engine/number_literal.h"
#include "engine/number_text.h"
#include "engine/patterns.h"

#include <algorithm>
#include <string>

namespace velmora {
namespace {

// The unmatched openers and closers of one pair of signs, as positions; the scan stops at
// the first unmatched closer when `stop_at_closer` is set.
struct PairScan {
    std::vector<qsizetype> unmatched_closers;
    std::vector<qsizetype> open;  // lowest first
};

// A closer cancels the latest opener still open, so "(()" leaves position 0. A closer is unmatched
// only when nothing is open at that point.
PairScan scan_pairs(QStringView text, char16_t opener, char16_t closer, bool stop_at_closer) {
    PairScan scan;
    qsizetype position = 0;
    for (qsizetype index = 0; index < text.size(); index = next_index(text, index), ++position) {
        if (text[index] == opener) {
            scan.open.push_back(position);
        } else if (text[index] == closer) {
            if (!scan.open.empty()) {
                scan.open.pop_back();
            } else {
                scan.unmatched_closers.push_back(position);
                if (stop_at_closer) break;
            }
        }
    }
    return scan;
}

// The value of a captured percentage number ("12", "5.5", "12.", "٣,٥") read as a double
// literal: each digit by its value in its script, "," as a point.
double read_percentage_number(QStringView number) {
    // Rebuilt in ASCII for the literal reader: "٣,٥" becomes "3.5". Characters other than
    // separators must be decimal digits, since others have no digit value.
    std::string ascii;
    ascii.reserve(static_cast<size_t>(number.size()));
    for (qsizetype index = 0; index < number.size(); index = next_index(number, index)) {
        const char32_t c = code_point_at(number, index);
        if (c == U'.' || c == U',')
            ascii.push_back('.');
        else
            ascii.push_back(static_cast<char>('0' + decimal_digit_value(c)));
    }
    return read_double_literal(ascii);
}

bool is_zero(const Number& number) {
    return number.is_whole() ? number.whole() == 0 : number.dbl() == 0.0;
}

// Whether the denominator's text alone computes to zero. A run of ASCII digits is zero
// exactly when its digits all are, which is told without the evaluator, so that a long
// working text full of divisions is searched quickly.
bool is_zero_denominator(QStringView text) {
    if (std::ranges::all_of(text, [](QChar c) { return is_ascii_digit(c.unicode()); }))
        return std::ranges::all_of(text, [](QChar c) { return c == u'0'; });
    // A denominator that fails to compute, such as one with an unknown name, is not taken for
    // zero. This form of evaluate spends a budget of its own.
    const Expected<Number> value = evaluate(text);
    return value && is_zero(*value);
}

}  // namespace

QString with_decimal_commas(QStringView recorded) {
    return recorded.toString().replace(u'.', u',');
}

std::vector<qsizetype> parenthesis_check(QStringView text) {
    PairScan scan = scan_pairs(text, u'(', u')', false);
    std::vector<qsizetype> positions = std::move(scan.unmatched_closers);
    // Appending keeps the positions increasing, since the openers left open all follow the last
    // unmatched closer: ")(" gives 0, then 1.
    positions.insert(positions.end(), scan.open.begin(), scan.open.end());
    return positions;
}

std::vector<ErrorMark> marks_of_positions(const std::vector<qsizetype>& positions) {
    std::vector<ErrorMark> marks;
    marks.reserve(positions.size());
    // Each position becomes a one-character range, and neighbours join: 3, 4, 7 give [3, 5) and
    // [7, 8).
    for (qsizetype position : positions) marks.push_back({position, position + 1});
    return merged_ranges(std::move(marks));
}

std::optional<qsizetype> check_brackets(QStringView text) {
    const PairScan scan = scan_pairs(text, u'[', u']', true);
    // The scan stopped at this closer with nothing open, so it is the first error; otherwise the
    // lowest opener left is reported, 0 for "[[a]".
    if (!scan.unmatched_closers.empty()) return scan.unmatched_closers.front();
    if (!scan.open.empty()) return scan.open.front();
    return std::nullopt;
}

Expected<void> check_invalid_percent_usage(QStringView text) {
    if (std::optional<patterns::Range> pair = patterns::find_digit_after_percent(text))
        return fail(FailureKind::percent, messages::digit_after_percent(
                                              text.sliced(pair->start, pair->end - pair->start)));
    return {};
}

QString convert_percentages(QStringView text) {
    QString converted;
    qsizetype copied = 0;
    while (std::optional<patterns::Range> match = patterns::find_percentage(text, copied)) {
        converted.append(text.sliced(copied, match->start - copied));
        // The last unit of the match, the percent sign, is left out: "50%" is read as 50 and
        // written as the text of 0.5.
        const QStringView number = text.sliced(match->start, match->end - 1 - match->start);
        converted.append(canonical_double_text(read_percentage_number(number) / 100.0));
        copied = match->end;
    }
    converted.append(text.sliced(copied));
    return converted;
}

QString convert_percentages(QString&& text) {
    if (!patterns::find_percentage(text)) return std::move(text);
    return convert_percentages(QStringView(text));
}

QString replace_decimal_comma(QString&& text) {
    text.replace(u',', u'.');
    return std::move(text);
}

QStringList split_arguments(QStringView text) {
    QStringList arguments;
    // Every semicolon splits, inside nested brackets too, and empty pieces are kept: "a; ;b" gives
    // "a", "" and "b".
    for (QStringView piece : text.split(u';')) arguments.append(piece.trimmed().toString());
    return arguments;
}

QString replace_backslash_with_percent(QStringView text) {
    return replace_backslash_with_percent(text.toString());
}

QString replace_backslash_with_percent(QString&& text) {
    text.replace(u'\\', u'%');
    return std::move(text);
}

QString replace_power_operator(QStringView text) {
    return replace_power_operator(text.toString());
}

QString replace_power_operator(QString&& text) {
    // Each sign grows to two characters, so later positions shift: the 3 of "2^3" moves from
    // position 2 to 3.
    if (text.contains(u'^')) text.replace(u'^', QStringLiteral("**"));
    return std::move(text);
}

std::vector<ErrorMark> highlight_division_error(QStringView working_text) {
    std::vector<ErrorMark> marks;
    PositionCounter positions{.text = working_text};
    qsizetype from = 0;
    while (std::optional<patterns::DivisionMatch> match =
               patterns::find_division(working_text, from)) {
        const patterns::Range denominator = match->denominator;
        // Set before the test below, so that skipping a non-zero denominator still moves the
        // search on instead of finding the same division again.
        from = denominator.end;
        if (!is_zero_denominator(
                working_text.sliced(denominator.start, denominator.end - denominator.start)))
            continue;
        // The counter only moves forward, so the start is taken before the end. After one
        // surrogate pair, indices [4, 5) become positions [3, 4).
        const qsizetype start = positions.position_of(denominator.start);
        marks.push_back({start, positions.position_of(denominator.end)});
    }
    return marks;
}

}  // namespace velmora
