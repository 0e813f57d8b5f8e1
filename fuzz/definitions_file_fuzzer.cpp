// The definitions file as the evaluation and the two pickers read it: VARIABLES.TXT, 0x01,
// MEMOIRE.TXT, written to a working directory and read back.

#include "files/definitions_file.h"
#include "files/memory_file.h"
#include "files/picker_entries.h"
#include "fuzz/fuzz_input.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

void write_or_remove(const QDir& directory, const QString& name, const QByteArray& content) {
    QFile file(directory.filePath(name));
    if (content.isEmpty()) {
        file.remove();
        return;
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size())
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    static const QTemporaryDir temporary;
    const QDir directory(temporary.path());
    const QList<QByteArray> parts = fuzz::parts_of(data, size, 2);
    write_or_remove(directory, definitions_file_name, parts[0]);
    write_or_remove(directory, memory_file_name, parts[1]);

    const Expected<Definitions> definitions = load_variables_and_functions(directory);
    const QStringList heads = load_functions_from_file(directory);
    const QStringList names = load_variables_from_file(directory);
    // The bytes parsed apart give the same tables as the files read.
    const Expected<Definitions> parsed =
        definitions_from({parts[0].isEmpty() ? std::nullopt : std::optional(parts[0]),
                          parts[1].isEmpty() ? std::nullopt : std::optional(parts[1])});
    if (definitions.has_value() != parsed.has_value()) std::abort();
    if (definitions && definitions->variables.size() != parsed->variables.size()) std::abort();
    // The function picker lists at least each built-in, by its head or by the file's.
    if (heads.size() < 3) std::abort();
    static_cast<void>(names);
    return 0;
}
