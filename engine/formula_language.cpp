#include "engine/formula_language.h"

namespace velmora {

std::vector<qsizetype> parenthesis_check(QStringView) { return {}; }
std::optional<qsizetype> check_brackets(QStringView) { return std::nullopt; }
Expected<void> check_invalid_percent_usage(QStringView) { return {}; }
QString convert_percentages(QStringView text) { return text.toString(); }
QString replace_backslash_with_percent(QStringView text) { return text.toString(); }
QString replace_power_operator(QStringView text) { return text.toString(); }
std::vector<ErrorMark> highlight_division_error(QStringView) { return {}; }

}  // namespace velmora
