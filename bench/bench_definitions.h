#pragma once

#include "files/definitions_template.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Definitions files and working folders shared by the benchmarks.
namespace velmora::bench {

// The definitions file as its template writes it.
inline const QByteArray definitions_template = velmora::definitions_template(u"\n");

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

// Writes VARIABLES.TXT with `definitions` and a MEMOIRE.TXT with two slots into `folder`;
// false when the folder or a file cannot be made.
inline bool write_working_files(const QTemporaryDir& folder, const QByteArray& definitions) {
    const auto write_file = [&](const QString& name, const QByteArray& content) {
        QFile file(QDir(folder.path()).filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    };
    return folder.isValid() && write_file(QStringLiteral("VARIABLES.TXT"), definitions) &&
           write_file(QStringLiteral("MEMOIRE.TXT"), "120.0\n\n19\n\n\n");
}

}  // namespace velmora::bench
