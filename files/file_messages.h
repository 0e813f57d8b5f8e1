/*
 * Builds the French texts from a file name and, where needed, a number. Each function returns a
 * sentence fragment without a final full stop, and keeps no state.
 */
#pragma once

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
// The chained calls fill the lowest marker first, so the name must come before the number:
// VARIABLES.TXT and 10 give "le fichier VARIABLES.TXT dépasse 10 Mo".
inline QString file_too_large(QStringView file, qint64 megabytes) {
    return QStringLiteral("le fichier %1 dépasse %2 Mo").arg(file).arg(megabytes);
}
inline QString cannot_write_file(QStringView file) {
    return QStringLiteral("impossible d'écrire le fichier ").append(file);
}
// The text promises that nothing was saved, so it fits only where the size is checked before the
// file is changed.
inline QString would_be_too_large(QStringView file, qint64 megabytes) {
    return QStringLiteral("le fichier %1 dépasserait %2 Mo : rien n'est enregistré")
        .arg(file)
        .arg(megabytes);
}
// Speaks of group and mode but not of the owner, as give_former_owner_and_mode accepts a changed
// owner and fails only on the other two.
inline QString cannot_keep_access(QStringView file) {
    return QStringLiteral(
               "impossible d'enregistrer le fichier %1 en gardant son groupe et ses droits")
        .arg(file);
}
// The range 1 to 5 is fixed in the text and must follow any change in the number of memories; slot
// 6 gives "la mémoire 6 n'existe pas (mémoires 1 à 5)".
inline QString no_memory_slot(int slot) {
    return QStringLiteral("la mémoire %1 n'existe pas (mémoires 1 à 5)").arg(slot);
}
// `line` is shown as given, with no 1 added, so a caller counting from 0 must add it.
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
// Kept apart from cannot_write_log because forcing bytes to the disk can fail after the write
// itself succeeded.
inline QString cannot_sync_log(QStringView file) {
    return QStringLiteral("impossible de forcer l'écriture sur le disque du journal ").append(file);
}

}  // namespace velmora::messages
