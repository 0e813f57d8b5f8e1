#include "files/memory_file.h"

namespace velmora {

MemorySlots initialize_memory_buttons(const QDir&) { return {}; }
Expected<QString> save_to_memory(const QDir&, int, const Number&) { return QString(); }
std::optional<QString> recall_from_memory(const QDir&, int) { return std::nullopt; }
Expected<void> clear_memory(const QDir&) { return {}; }

}  // namespace velmora
