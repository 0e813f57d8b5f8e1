#include "engine/display.h"

#include "engine/messages.h"
#include "engine/number_text.h"

namespace velmora {

// The separator step always reads the text back as a double, so a whole result gains .0
// and two decimals ending in 0 lose that zero ("1234.50" -> "1 234.5").
Expected<QString> format_result(const Number& value, DisplaySettings settings) {
    Expected<QString> text =
        settings.use_two_decimals ? two_decimal_text(value) : canonical_text(value);
    if (!text || !settings.use_thousand_separator) return text;
    return grouped_text(read_double(*text));
}

Expected<QString> result_line_text(const Number& value, DisplaySettings settings) {
    Expected<QString> shown = format_result(value, settings);
    if (!shown) return shown;
    return messages::result_prefix + *shown;
}

// Blanks are spaces and tabs; the grouped text puts spaces between digit groups.
std::optional<QString> clipboard_text(QStringView result_line) {
    constexpr QStringView cut = u": ";
    const qsizetype first = result_line.indexOf(cut);
    if (first < 0) return std::nullopt;
    const qsizetype start = first + cut.size();
    qsizetype end = result_line.indexOf(cut, start);
    if (end < 0) end = result_line.size();

    QString text;
    text.reserve(end - start);
    for (const QChar c : result_line.mid(start, end - start)) {
        if (c == u' ' || c == u'\t') continue;
        text.append(c == u'.' ? QChar(u',') : c);
    }
    return text;
}

}  // namespace velmora
