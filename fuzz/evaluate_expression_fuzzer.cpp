// The whole evaluation of a formula over definitions and memory the input fills:
// VARIABLES.TXT, 0x01, MEMOIRE.TXT, 0x01, the formula (an input without 0x01 is a formula
// alone). The first byte of the formula part, when there is one, chooses the options, and
// whether the formula is pasted: read as a paste reads it before it is evaluated.

#include "engine/pasted_text.h"
#include "engine/pipeline.h"
#include "files/definitions_file.h"
#include "fuzz/fuzz_input.h"

#include <QString>

#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    const QList<QByteArray> parts = fuzz::parts_of(data, size, 3);
    const DefinitionsSources sources{parts[0].isEmpty() ? std::nullopt : std::optional(parts[0]),
                                     parts[1].isEmpty() ? std::nullopt : std::optional(parts[1])};
    Expected<Definitions> loaded = definitions_from(sources);
    Expected<SharedDefinitions> definitions =
        loaded
            ? Expected<SharedDefinitions>(std::make_shared<const Definitions>(std::move(*loaded)))
            : std::unexpected(loaded.error());
    const WorkingFiles files{
        .load_definitions = [&definitions] { return definitions; },
        .append_log = [](QStringView, const Number&) { return Expected<void>(); },
    };
    const QByteArray& formula = parts[2];
    const char options_byte = formula.isEmpty() ? '\0' : formula.front();
    EvaluationOptions options;
    options.display = {.use_two_decimals = (options_byte & 1) != 0,
                       .use_thousand_separator = (options_byte & 2) != 0};
    QString text = QString::fromUtf8(formula);
    if ((options_byte & 4) != 0) {
        QString read = read_pasted_text(text);
        // A paste's reading only ever drops characters or replaces one by one.
        if (read.size() > text.size()) std::abort();
        text = std::move(read);
    }
    EngineState state;
    // Twice over the same definitions: the second run reuses what the first computed and
    // must end the same way.
    const EvaluationOutcome first = evaluate_expression(text, options, state, files);
    const EvaluationOutcome second = evaluate_expression(text, options, state, files);
    if (first.result_line != second.result_line || first.marks != second.marks) std::abort();
    return 0;
}
