/*
 * Keeps the built-in functions in one static table, which is merged into a caller's map, and their
 * picker heads in a separate list with its own order, so a new built-in has to be entered in both.
 */
#include "engine/definitions.h"

namespace velmora {

const std::vector<BuiltInFunction>& fonctions_de_base2() {
    static const std::vector<BuiltInFunction> built_ins{
        {u"ABS", u"ABS[nombre]", {{QStringLiteral("nombre")}, QStringLiteral("abs(nombre)")}},
        {u"RSP_FS",
         u"RSP_FS[B;Rému;C;S;VA;Taux_ForfSoc;Taux_IS]",
         {{QStringLiteral("B"), QStringLiteral("Rému"), QStringLiteral("C"), QStringLiteral("S"),
           QStringLiteral("VA"), QStringLiteral("Taux_ForfSoc"), QStringLiteral("Taux_IS")},
          QStringLiteral("((B-Rému*C)*0.5*S/VA)/(1+Taux_ForfSoc*((1-Taux_IS)/2)*S/VA)")}},
        {u"RC", u"RC[nombre]", {{QStringLiteral("nombre")}, QStringLiteral("math.sqrt(nombre)")}},
    };
    return built_ins;
}

const QStringList& fonctions_de_base() {
    static const QStringList heads{
        QStringLiteral("ABS[nombre]"),
        QStringLiteral("RC[nombre]"),
        QStringLiteral("RSP_FS[B;Rému;C;S;VA;Taux_ForfSoc;Taux_IS]"),
    };
    return heads;
}

void add_built_in_functions(Functions& functions) {
    // try_emplace leaves an existing key untouched, so a file's own ABS survives only if it is
    // already in the map when this runs.
    for (const BuiltInFunction& built_in : fonctions_de_base2())
        functions.try_emplace(QString::fromUtf16(built_in.name), built_in.definition);
}

}  // namespace velmora
