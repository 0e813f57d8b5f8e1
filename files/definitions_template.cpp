#include "files/definitions_template.h"

#include "files/definitions_file.h"
#include "files/file_messages.h"
#include "files/text_lines.h"
#include "files/working_file_lock.h"
#include "files/working_file_replacement.h"

#include <QFileInfo>

namespace velmora {
namespace {

Expected<void> write_template_when_missing(const QDir& directory) {
    if (QFileInfo::exists(directory.filePath(definitions_file_name))) return {};
    return replace_working_file(directory, definitions_file_name,
                                definitions_template(platform_line_break()),
                                FailureKind::definitions);
}

}  // namespace

QByteArray definitions_template(QStringView line_break) {
    static constexpr QStringView lines[] = {
        u"' Ce fichier contient les variables et fonctions",
        u"TxTVA_TN=20%",
        u"TxTVA_TR=TxTVA_TN/2",
        u"Calcul_TTC[Base;Taux]=Base*(1+Taux)",
        u"FonctionA[x]=x^2",
        u"FonctionB[y]=FonctionA[y]+10",
    };
    QString text;
    for (const QStringView line : lines) text.append(line).append(line_break);
    return text.toUtf8();
}

Expected<void> write_definitions_template(const QDir& directory) {
    // An existing file needs no lock, and its folder no lock file.
    if (QFileInfo::exists(directory.filePath(definitions_file_name))) return {};
    // Locked, so that two windows opening the editor at once write the template once and
    // never over a file the other one has just created.
    return while_locked(
        directory, definitions_file_name,
        fail(FailureKind::definitions, messages::cannot_write_file(definitions_file_name)),
        [&] { return write_template_when_missing(directory); });
}

}  // namespace velmora
