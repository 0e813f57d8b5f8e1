#include "files/log_file.h"

namespace velmora {

Expected<void> log_calculation(const QDir&, QStringView, const Number&) { return {}; }
Expected<void> clear_log(const QDir&) { return {}; }

}  // namespace velmora
