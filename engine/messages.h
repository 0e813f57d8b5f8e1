#pragma once

#include <QString>
#include <QStringView>

// Every French text the engine shows, in one place so they can be read together.
namespace velmora::messages {

// Pipeline (fixed texts of the result line).
inline const QString empty_formula = QStringLiteral("Formule non renseignée");
inline const QString error_prefix = QStringLiteral("Erreur : ");
inline const QString result_prefix = QStringLiteral("Résultat : ");
inline const QString parenthesis_problem = QStringLiteral("Problème de parenthèses ou syntaxe");
inline const QString division_by_zero_detected = QStringLiteral("Division par zéro détectée");
inline QString unclosed_bracket(qsizetype position) {
    return QStringLiteral("crochet non fermé à la position %1").arg(position);
}
inline QString digit_after_percent(QStringView pair) {
    return QStringLiteral("Erreur : Un chiffre ne peut pas suivre immédiatement le signe % : ")
        .append(pair);
}

// A name as the program's own descriptions quote it: whole up to 100 UTF-16 units; a
// longer one (a megabyte of letters typed by mistake) is cut there, never inside a
// character, and ends with "…", so the result line stays readable. The fixed frames below quote
// names whole, as users know them.
QString shown_name(QStringView name);

// Frames added by variables and functions.
inline QString in_variable(QStringView name) {
    return QStringLiteral("Erreur dans la variable ").append(name).append(QStringLiteral(": "));
}
inline QString in_function(QStringView name) {
    return QStringLiteral("Erreur dans la fonction ").append(name).append(QStringLiteral(": "));
}
inline QString undefined_function(QStringView name) {
    return QStringLiteral("Fonction non définie : ").append(name);
}
inline QString wrong_argument_count(QStringView name) {
    return QStringLiteral("Nombre d'arguments incorrect pour la fonction ").append(name);
}
inline QString recursion_too_deep(QStringView name, int bound) {
    return QStringLiteral(
               "appels de fonctions imbriqués trop profonds dans %1 (plus de %2 niveaux)")
        .arg(shown_name(name))
        .arg(bound);
}
inline QString too_many_function_calls(long bound) {
    return QStringLiteral("trop d'appels de fonctions (plus de %1 pour un calcul)").arg(bound);
}
// The work bound of one evaluation, and what spent its last units.
inline QString work_too_long(QStringView what) {
    return QStringLiteral(
               "dépassement de capacité : calcul trop long, la limite de travail "
               "d'une évaluation est atteinte par ")
        .append(what);
}
inline const QString work_of_variables = QStringLiteral("le calcul des variables");
inline const QString work_of_substitution = QStringLiteral("le remplacement des noms de variables");
inline const QString work_of_parameters =
    QStringLiteral("le remplacement des paramètres des fonctions");
inline const QString work_of_calls = QStringLiteral("le développement des appels de fonctions");
inline const QString work_of_arguments = QStringLiteral("le calcul des arguments des fonctions");
inline const QString work_of_evaluation = QStringLiteral("la lecture des calculs");
inline const QString work_of_whole_numbers =
    QStringLiteral("les calculs sur de très grands nombres entiers");
inline QString text_too_long(long long bound) {
    return QStringLiteral("formule trop longue après remplacement (plus de %1 caractères)")
        .arg(bound);
}

// Evaluator descriptions.
inline const QString syntax_empty = QStringLiteral("syntaxe invalide : expression vide");
inline QString syntax_at(qsizetype position) {
    return QStringLiteral("syntaxe invalide à la position %1").arg(position);
}
inline QString syntax_unexpected(QStringView token, qsizetype position) {
    return QStringLiteral("syntaxe invalide : « %1 » inattendu à la position %2")
        .arg(token)
        .arg(position);
}
inline const QString syntax_incomplete = QStringLiteral("syntaxe invalide : expression incomplète");
inline QString syntax_too_deep(int bound) {
    return QStringLiteral("syntaxe invalide : imbrication trop profonde (plus de %1 niveaux)")
        .arg(bound);
}
inline QString unknown_name(QStringView name) {
    return QStringLiteral("nom inconnu : ").append(shown_name(name));
}
inline const QString division_by_zero = QStringLiteral("division par zéro");
inline const QString sqrt_of_negative = QStringLiteral("racine carrée d'un nombre négatif");
inline const QString negative_base_fractional_power =
    QStringLiteral("puissance non entière d'un nombre négatif");
inline QString argument_count(QStringView function) {
    return QStringLiteral("%1 attend exactement un argument").arg(function);
}
inline const QString double_overflow =
    QStringLiteral("dépassement de capacité : résultat trop grand pour un nombre décimal");
inline const QString whole_to_double_overflow = QStringLiteral(
    "dépassement de capacité : nombre entier trop grand pour être converti en nombre décimal");
inline QString whole_too_long(long digits) {
    return QStringLiteral("dépassement de capacité : nombre entier de plus de %1 chiffres")
        .arg(digits);
}

}  // namespace velmora::messages
