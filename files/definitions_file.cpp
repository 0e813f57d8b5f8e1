#include "files/definitions_file.h"

namespace velmora {

Expected<Definitions> load_variables_and_functions(const QDir&) {
    Definitions definitions;
    add_built_in_functions(definitions.functions);
    return definitions;
}
QStringList load_functions_from_file(const QDir&) { return fonctions_de_base(); }
QStringList load_variables_from_file(const QDir&) { return {}; }
Expected<void> write_definitions_template(const QDir&) { return {}; }

}  // namespace velmora
