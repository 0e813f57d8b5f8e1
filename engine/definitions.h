#pragma once

#include <QString>
#include <QStringList>

#include <unordered_map>
#include <vector>

namespace velmora {

struct FunctionDef {
    QStringList params;
    QString formula;
};

struct Variable {
    QString name;
    QString value_text;
};

// In order of first appearance: a variable may use only the ones before it.
using Variables = std::vector<Variable>;

using Functions = std::unordered_map<QString, FunctionDef>;  // std::hash<QString> from Qt

// The user's definitions for one evaluation: file variables then memory variables, file
// functions then the built-ins the file does not redefine.
struct Definitions {
    Variables variables;
    Functions functions;
};

struct BuiltInFunction {
    const char16_t* name;
    const char16_t* head;  // as the function picker lists it
    FunctionDef definition;
};

// fonctions_de_base2 in the order they are added (ABS, RSP_FS, RC).
const std::vector<BuiltInFunction>& fonctions_de_base2();

// fonctions_de_base: the heads the function picker lists, in its order
// ("ABS[nombre]", "RC[nombre]", "RSP_FS[...]").
const QStringList& fonctions_de_base();

// Adds each built-in the functions do not already define (step 5 of loading).
void add_built_in_functions(Functions& functions);

}  // namespace velmora
