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

// Hashed by the std::hash Qt gives QString.
using Functions = std::unordered_map<QString, FunctionDef>;

// The user's definitions for one evaluation: file variables then memory variables, file
// functions then the built-ins the file does not redefine.
struct Definitions {
    Variables variables;
    Functions functions;
};

struct BuiltInFunction {
    QString name;  // "ABS"
    QString head;  // as the function picker lists it: "ABS[nombre]"
    FunctionDef definition;
};

// The functions every evaluation knows, whatever the definitions file holds, in the
// function picker's order: ABS[nombre], RC[nombre], RSP_FS[B;Rému;C;S;VA;Taux_ForfSoc;Taux_IS].
const std::vector<BuiltInFunction>& built_in_functions();

// fonctions_de_base: the heads of built_in_functions, as the function picker lists them.
const QStringList& fonctions_de_base();

// Adds each built-in the functions do not already define: a function of the definitions
// file of the same name replaces the built-in.
void add_built_in_functions(Functions& functions);

}  // namespace velmora
