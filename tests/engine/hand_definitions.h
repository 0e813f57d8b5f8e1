#pragma once

#include "engine/definitions.h"
#include "engine/pipeline.h"
#include "engine/working_files.h"

#include <QString>

#include <utility>

namespace velmora::test_support {

// The tables that loading the definitions template gives, written out by hand:
// TxTVA_TN=20%, TxTVA_TR=TxTVA_TN/2, Calcul_TTC[Base;Taux]=Base*(1+Taux),
// FonctionA[x]=x^2, FonctionB[y]=FonctionA[y]+10, and the built-in functions.
inline Definitions template_definitions() {
    Definitions definitions;
    definitions.variables = {{QStringLiteral("TxTVA_TN"), QStringLiteral("20%")},
                             {QStringLiteral("TxTVA_TR"), QStringLiteral("TxTVA_TN/2")}};
    definitions.functions[QStringLiteral("Calcul_TTC")] = {
        {QStringLiteral("Base"), QStringLiteral("Taux")}, QStringLiteral("Base*(1+Taux)")};
    definitions.functions[QStringLiteral("FonctionA")] = {{QStringLiteral("x")},
                                                          QStringLiteral("x**2")};
    definitions.functions[QStringLiteral("FonctionB")] = {{QStringLiteral("y")},
                                                          QStringLiteral("FonctionA[y]+10")};
    add_built_in_functions(definitions.functions);
    return definitions;
}

// Working files that always load `definitions` and log nothing.
inline WorkingFiles files_loading(Definitions definitions) {
    return WorkingFiles{
        .load_definitions =
            [definitions = std::make_shared<const Definitions>(std::move(definitions))] {
                return Expected<SharedDefinitions>(definitions);
            },
        .append_log = [](QStringView, const Number&) { return Expected<void>(); },
    };
}

// The result line of one run, with both display options off so that it shows the
// canonical text, or with the defaults when `defaults` is set.
inline EvaluationOutcome run(QStringView formula, const Definitions& definitions,
                             bool defaults = false) {
    EvaluationOptions options;
    if (!defaults) options.display = {.use_two_decimals = false, .use_thousand_separator = false};
    options.logging = false;
    EngineState state;
    return evaluate_expression(formula, options, state, files_loading(definitions));
}

}  // namespace velmora::test_support
