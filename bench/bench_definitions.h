#pragma once

#include <QByteArray>

// Definitions files shared by the benchmarks.
namespace velmora::bench {

// The definitions file as its template writes it.
inline const QByteArray definitions_template =
    "' Ce fichier contient les variables et fonctions\n"
    "TxTVA_TN=20%\n"
    "TxTVA_TR=TxTVA_TN/2\n"
    "Calcul_TTC[Base;Taux]=Base*(1+Taux)\n"
    "FonctionA[x]=x^2\n"
    "FonctionB[y]=FonctionA[y]+10\n";

inline QByteArray padded(int number) {
    return QByteArray::number(number).rightJustified(4, '0');
}

// The template, then 1,000 variables (each after the first using the one above it) and
// 200 functions using the variables: a large but plausible definitions file.
inline QByteArray large_definitions() {
    QByteArray text = definitions_template;
    text += "Var_0000=12,5\n";
    for (int i = 1; i < 1000; ++i)
        text += "Var_" + padded(i) + "=Var_" + padded(i - 1) + "*1,001+" +
                QByteArray::number(i % 7) + "%\n";
    for (int i = 0; i < 200; ++i)
        text +=
            "Fonction_" + padded(i) + "[Montant;Taux]=Montant*(1+Taux)-Var_" + padded(i) + "/100\n";
    return text;
}

}  // namespace velmora::bench
