#include "engine/display.h"

namespace velmora {

Expected<QString> format_result(const Number&, DisplaySettings) { return QString(); }
std::optional<QString> clipboard_text(QStringView) { return std::nullopt; }

}  // namespace velmora
