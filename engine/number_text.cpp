#include "engine/number_text.h"

namespace velmora {

Expected<QString> canonical_text(const Number&) { return QString(); }
QString canonical_double_text(double) { return {}; }
double read_double(QStringView) { return 0.0; }
Expected<QString> two_decimal_text(const Number&) { return QString(); }
QString grouped_text(double) { return {}; }

}  // namespace velmora
