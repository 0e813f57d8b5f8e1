#include "engine/pasted_text.h"

#include "engine/characters.h"
#include "engine/patterns.h"

#include <optional>

namespace velmora {
namespace {

using patterns::is_word_character;

// Stands for the position past the last character.
constexpr char32_t end_of_text = 0x110000;

char32_t at(QStringView text, qsizetype index) {
    return index < text.size() ? code_point_at(text, index) : end_of_text;
}

// The blanks spreadsheets and word processors put between digit groups, and between a
// number and its unit: not tabs, which separate cells.
bool is_blank(char32_t c) {
    return c == U' ' || c == U'\u00A0' || c == U'\u202F' || c == U'\u2009';
}

bool is_currency_sign(char32_t c) {
    return c == U'€' || c == U'$' || c == U'£';
}

bool is_sign(char32_t c) {
    return c == U'-' || c == U'+' || c == U'\u2212' || c == U'\u2013';
}

bool digit_at(QStringView text, qsizetype index) {
    return index < text.size() && is_decimal_digit(code_point_at(text, index));
}

// A blank, then a digit: what joins one digit group to the next.
bool blank_then_digit(QStringView text, qsizetype index) {
    return index < text.size() && is_blank(code_point_at(text, index)) &&
           digit_at(text, next_index(text, index));
}

// "EUR" as a word of its own: "12 EUR", "EUR 12", "12EUR"; not "EURO" nor "EUR12".
bool euro_code_at(QStringView text, qsizetype index) {
    return text.sliced(index).startsWith(u"EUR") && !is_word_character(at(text, index + 3));
}

qsizetype skip_blanks(QStringView text, qsizetype index) {
    while (index < text.size() && is_blank(code_point_at(text, index)))
        index = next_index(text, index);
    return index;
}

struct DigitRun {
    qsizetype end = 0;
    qsizetype count = 0;  // characters
};

DigitRun digit_run(QStringView text, qsizetype index) {
    DigitRun run{index, 0};
    while (digit_at(text, run.end)) {
        run.end = next_index(text, run.end);
        ++run.count;
    }
    return run;
}

// A number the paste reads: where it ends, and the digit groups, from the end of the first
// one to `groups_end`, that `mark` separates (no mark when the number is not grouped).
struct NumberReading {
    qsizetype end = 0;
    qsizetype lead_end = 0;
    qsizetype groups_end = 0;
    char16_t mark = 0;
};

// The number whose first digit is at `start` (a digit no digit, letter, dot or comma
// precedes); nullopt where its digit groups fit no grouping or where it runs on into a
// letter, a dot, a comma or another group of digits.
std::optional<NumberReading> read_number(QStringView text, qsizetype start) {
    const DigitRun lead = digit_run(text, start);
    NumberReading number{lead.end, lead.end, lead.end, 0};
    // Groups follow one to three digits, never a leading zero.
    const char32_t mark = at(text, lead.end);
    if (lead.count <= 3 && decimal_digit_value(code_point_at(text, start)) != 0 &&
        (is_blank(mark) || mark == U'.')) {
        int groups = 0;
        qsizetype index = lead.end;
        while (at(text, index) == mark) {
            const DigitRun group = digit_run(text, index + 1);
            if (group.count != 3) break;
            index = group.end;
            ++groups;
        }
        const bool comma_decimal = at(text, index) == U',' && digit_at(text, index + 1);
        // A single dot group without a decimal comma is a decimal point: "1.234".
        if (groups > 0 && !(mark == U'.' && groups == 1 && !comma_decimal)) {
            number.groups_end = number.end = index;
            number.mark = static_cast<char16_t>(mark);
        }
    }
    const char32_t decimal_mark = at(text, number.end);
    if ((decimal_mark == U',' || (number.mark == 0 && decimal_mark == U'.')) &&
        digit_at(text, number.end + 1))
        number.end = digit_run(text, number.end + 1).end;
    const char32_t after = at(text, number.end);
    if (after == U'.' || after == U',' || blank_then_digit(text, number.end) ||
        (is_word_character(after) && !euro_code_at(text, number.end)))
        return std::nullopt;
    return number;
}

// The pasted text read so far: `out` holds its reading up to `copied`, from where the text
// is still as it was pasted up to the scan's place.
struct Reading {
    QStringView text;
    QString out;
    qsizetype copied = 0;
};

// Keeps the text as it was up to `index`.
void keep_until(Reading& reading, qsizetype index) {
    reading.out += reading.text.sliced(reading.copied, index - reading.copied);
    reading.copied = index;
}

// Replaces the text from where it is kept up to `index` by `replacement`.
void replace_until(Reading& reading, qsizetype from, qsizetype index, QStringView replacement) {
    keep_until(reading, from);
    reading.out += replacement;
    reading.copied = index;
}

// The number's digits without the marks between its groups; its decimal part stays to keep.
void drop_group_marks(Reading& reading, const NumberReading& number) {
    if (number.mark == 0) return;
    keep_until(reading, number.lead_end);
    for (qsizetype index = number.lead_end; index < number.groups_end; ++index) {
        if (reading.text[index] != number.mark) reading.out += reading.text[index];
    }
    reading.copied = number.groups_end;
}

// Where the scan goes on after a number ending at `end`: past a currency sign or code next
// to it, dropped, or past a "%" that ends it, the blanks before it dropped.
struct AfterNumber {
    qsizetype index = 0;
    char32_t previous = U'0';  // the last character passed, a digit standing for the number
};

AfterNumber pass_after_number(Reading& reading, qsizetype end) {
    const QStringView text = reading.text;
    const qsizetype unit = skip_blanks(text, end);
    if (const char32_t c = at(text, unit); is_currency_sign(c)) {
        replace_until(reading, end, next_index(text, unit), {});
        return {reading.copied, c};
    }
    if (unit < text.size() && euro_code_at(text, unit)) {
        replace_until(reading, end, unit + 3, {});
        return {reading.copied, U'R'};
    }
    if (unit == end || at(text, unit) != U'%') return {end, U'0'};
    qsizetype follow = unit + 1;
    while (follow < text.size() && patterns::is_space(code_point_at(text, follow)))
        follow = next_index(text, follow);
    const char32_t c = at(text, follow);
    if (c != end_of_text && c != U')' && c != U']' && c != U';') return {end, U'0'};
    replace_until(reading, end, unit, {});
    return {unit, U'0'};
}

// Where the number begins when a currency sign or code that ends at `index` stands before
// one, perhaps with blanks and a sign between them; nullopt when no number that reads
// follows, so that the sign stays before what it does not fit ("$1 234.5").
std::optional<qsizetype> number_after_currency(QStringView text, qsizetype index) {
    const qsizetype number = skip_blanks(text, index);
    const qsizetype digit = is_sign(at(text, number)) ? number + 1 : number;
    if (!digit_at(text, digit) || !read_number(text, digit)) return std::nullopt;
    return number;
}

bool holds_line_break(QStringView text) {
    return std::ranges::any_of(text, [](QChar c) {
        return c == u'\n' || c == u'\r' || c == QChar::LineSeparator ||
               c == QChar::ParagraphSeparator;
    });
}

struct Word {
    qsizetype end = 0;
    char32_t last = 0;  // its last character
};

// The word starting at `index`, with the digit groups joined by blanks to its last digit, so
// that the digits of a name never begin a number ("x1 234"), nor the digits of a number that
// fits no grouping ("12 34").
Word skip_word(QStringView text, qsizetype index) {
    Word word{index, 0};
    for (;;) {
        while (word.end < text.size() && is_word_character(code_point_at(text, word.end))) {
            word.last = code_point_at(text, word.end);
            word.end = next_index(text, word.end);
        }
        if (!is_decimal_digit(word.last) || !blank_then_digit(text, word.end)) return word;
        word.end = next_index(text, word.end);  // the blank, a digit group after it
    }
}

}  // namespace

QString read_pasted_text(QStringView pasted) {
    const QStringView trimmed = pasted.trimmed();
    Reading reading{holds_line_break(trimmed) ? pasted : trimmed, {}, 0};
    const QStringView text = reading.text;
    char32_t previous = end_of_text;  // the character before `index`
    qsizetype index = 0;
    while (index < text.size()) {
        const char32_t c = code_point_at(text, index);
        const qsizetype next = next_index(text, index);
        if (is_decimal_digit(c) && previous != U'.' && previous != U',') {
            if (std::optional<NumberReading> number = read_number(text, index)) {
                drop_group_marks(reading, *number);
                const AfterNumber after = pass_after_number(reading, number->end);
                index = after.index;
                previous = after.previous;
                continue;
            }
        }
        const bool currency = is_currency_sign(c) && !is_word_character(previous);
        const bool euro_code = !currency && c == U'E' && euro_code_at(text, index);
        if (currency || euro_code) {
            if (std::optional<qsizetype> number =
                    number_after_currency(text, euro_code ? index + 3 : next)) {
                replace_until(reading, index, *number, {});
                index = *number;
                previous = c;
                continue;
            }
        }
        if (is_word_character(c)) {
            const Word word = skip_word(text, index);
            previous = word.last;
            index = word.end;
            continue;
        }
        // A minus sign before a digit; an en dash too, unless it joins a range ("10–12").
        if ((c == U'\u2212' || (c == U'\u2013' && !is_word_character(previous))) &&
            digit_at(text, next))
            replace_until(reading, index, next, u"-");
        previous = c;
        index = next;
    }
    keep_until(reading, text.size());
    return std::move(reading.out);
}

}  // namespace velmora
