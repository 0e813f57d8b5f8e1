/*
 * Builds the French sentences that tell the user why a working file could not be read, saved,
 * locked or logged to. The functions put their arguments into fixed texts, touch no file and keep
 * no state. with_cause joins the two halves of a full report: a message, and the reason cause_of
 * finds in a FileFault. No message ends with a full stop, which lets a cause follow it.
 */
#pragma once

#include "files/file_faults.h"

#include <QString>
#include <QStringView>

// Every French text about the working files (reading, saving, locking, the log), in one
// place so they can be read and reviewed together. The fixed frames of the result line
// (error_prefix) stay with the engine's texts.
namespace velmora::messages {

inline QString cannot_read_file(QStringView file) {
    return QStringLiteral("impossible de lire le fichier ").append(file);
}
inline QString not_utf8(QStringView file) {
    return QStringLiteral("le fichier %1 n'est pas un texte UTF-8 valide").arg(file);
}
// Each arg fills the lowest-numbered marker left, so the file must come before the size:
// VARIABLES.TXT and 4 give "le fichier VARIABLES.TXT dépasse 4 Mo".
inline QString file_too_large(QStringView file, qint64 megabytes) {
    return QStringLiteral("le fichier %1 dépasse %2 Mo").arg(file).arg(megabytes);
}
inline QString cannot_write_file(QStringView file) {
    return QStringLiteral("impossible d'écrire le fichier ").append(file);
}
// The text promises that nothing is saved, so it fits only a size checked before the writing
// starts.
inline QString would_be_too_large(QStringView file, qint64 megabytes) {
    return QStringLiteral("le fichier %1 dépasserait %2 Mo : rien n'est enregistré")
        .arg(file)
        .arg(megabytes);
}
// Speaks of the group and the mode but not of the owner, like give_former_owner_and_mode, which
// accepts a changed owner but fails over the other two.
inline QString cannot_keep_access(QStringView file) {
    return QStringLiteral(
               "impossible d'enregistrer le fichier %1 en gardant son groupe et ses droits")
        .arg(file);
}
// The range 1 to 5 is part of the text, so a change in the number of slots must be made here too.
inline QString no_memory_slot(int slot) {
    return QStringLiteral("la mémoire %1 n'existe pas (mémoires 1 à 5)").arg(slot);
}
// `line` is shown as given, so it must count from 1, as DefinitionLine::number does.
inline QString several_equals(QStringView file, int line) {
    return QStringLiteral("%1, ligne %2 : la ligne doit contenir un seul signe =")
        .arg(file)
        .arg(line);
}
inline QString head_without_brackets(QStringView file, int line) {
    return QStringLiteral("%1, ligne %2 : l'en-tête de la fonction doit contenir [ et ]")
        .arg(file)
        .arg(line);
}
inline QString cannot_write_log(QStringView file) {
    return QStringLiteral("impossible d'écrire dans le journal ").append(file);
}
inline QString log_encoding(QStringView file) {
    return QStringLiteral(
               "la formule contient un caractère que le journal %1 ne peut pas enregistrer")
        .arg(file);
}

inline QString cannot_lock_file(QStringView file) {
    return QStringLiteral("impossible de verrouiller le fichier ").append(file);
}
// Apart from cannot_write_log, since bytes the system has accepted may still fail to reach the
// disk.
inline QString cannot_sync_log(QStringView file) {
    return QStringLiteral("impossible de forcer l'écriture sur le disque du journal ").append(file);
}

// Why a reading or a writing failed, as told after its message; empty when nothing more is
// known.
inline QString cause_of(const FileFault& fault) {
    // The kinds are listed without a default, so a compiler that warns of unhandled enumerators
    // points here when one is added.
    switch (fault.kind) {
        case FileFault::disk_full:
            return QStringLiteral("disque plein");
        case FileFault::quota_exceeded:
            return QStringLiteral("quota de disque dépassé");
        case FileFault::permission_refused:
            return QStringLiteral("permission refusée");
        case FileFault::read_only_file_system:
            return QStringLiteral("système de fichiers en lecture seule");
        case FileFault::file_too_large:
            return QStringLiteral("fichier trop volumineux");
        case FileFault::input_output:
            return QStringLiteral("erreur d'entrée-sortie du disque");
        // Told for a missing file as well, since both platforms sort that error under
        // folder_missing.
        case FileFault::folder_missing:
            return QStringLiteral("le dossier n'existe plus");
        case FileFault::special_file:
            return QStringLiteral("ce n'est pas un fichier ordinaire");
        case FileFault::link_of_another_user:
            return QStringLiteral("le fichier est un lien symbolique d'un autre utilisateur");
        case FileFault::link_loop:
            return QStringLiteral("trop de liens symboliques");
        case FileFault::held_by_another_program:
            return QStringLiteral("le fichier est resté verrouillé par un autre programme");
        case FileFault::unknown:
            break;
    }
    // Reached only for unknown. A code of 0 means there is none and gives an empty text; 22 gives
    // "erreur du système n° 22".
    return fault.system_code == 0
               ? QString()
               : QStringLiteral("erreur du système n° %1").arg(fault.system_code);
}

// `message`, then the cause of `fault` when one is known: "… : disque plein".
inline QString with_cause(QString message, const FileFault& fault) {
    // An empty cause leaves the message without a dangling separator.
    const QString cause = cause_of(fault);
    return cause.isEmpty() ? message : message.append(QStringLiteral(" : ")).append(cause);
}

}  // namespace velmora::messages
