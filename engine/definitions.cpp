#include "engine/definitions.h"

#include "engine/formula_language.h"

#include <iterator>

namespace velmora {
namespace {

// A built-in function as it would be written in the definitions file: its head, as the
// function picker lists it, and its formula in the evaluator's notation.
struct BuiltInText {
    const char16_t* head;
    const char16_t* formula;
};

// In the function picker's order.
constexpr BuiltInText built_in_texts[] = {
    {u"ABS[nombre]", u"abs(nombre)"},
    {u"RC[nombre]", u"math.sqrt(nombre)"},
    {u"RSP_FS[B;Rému;C;S;VA;Taux_ForfSoc;Taux_IS]",
     u"((B-Rému*C)*0.5*S/VA)/(1+Taux_ForfSoc*((1-Taux_IS)/2)*S/VA)"},
};

// The name and parameters read from the head "Name[p1;p2]", as a head of the file is read.
BuiltInFunction built_in_of(const BuiltInText& text) {
    const QString head = QString::fromUtf16(text.head);
    const qsizetype open = head.indexOf(u'[');
    const QStringView parameters = QStringView(head).sliced(open + 1, head.size() - open - 2);
    return {head.first(open), head,
            FunctionDef{split_arguments(parameters), QString::fromUtf16(text.formula)}};
}

}  // namespace

const std::vector<BuiltInFunction>& built_in_functions() {
    static const std::vector<BuiltInFunction> built_ins = [] {
        std::vector<BuiltInFunction> functions;
        functions.reserve(std::size(built_in_texts));
        for (const BuiltInText& text : built_in_texts) functions.push_back(built_in_of(text));
        return functions;
    }();
    return built_ins;
}

const QStringList& fonctions_de_base() {
    static const QStringList heads = [] {
        QStringList list;
        for (const BuiltInFunction& built_in : built_in_functions()) list.append(built_in.head);
        return list;
    }();
    return heads;
}

void add_built_in_functions(Functions& functions) {
    for (const BuiltInFunction& built_in : built_in_functions())
        functions.try_emplace(built_in.name, built_in.definition);
}

}  // namespace velmora
