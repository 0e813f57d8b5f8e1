#include "files/working_files_in.h"

#include "files/definitions_file.h"
#include "files/log_file.h"

namespace velmora {

WorkingFiles working_files_in(const QDir& directory) {
    return WorkingFiles{
        .load_definitions = [directory] { return load_variables_and_functions(directory); },
        .append_log =
            [directory](QStringView typed_formula, const Number& value) {
                return log_calculation(directory, typed_formula, value);
            },
    };
}

}  // namespace velmora
