#pragma once

#include "engine/characters.h"
#include "velmora_version.h"

#include <QString>
#include <QUrl>

#include <cstddef>

// Every French text the window shows, in one place so they can be read together.
namespace velmora::window_texts {

// The most characters of a text given by the user or computed from it that the window shows
// or tells at once; a longer one is cut there, "…" after it.
inline constexpr qsizetype most_characters_shown = 1000;
inline QString shortened(const QString& text) {
    const qsizetype cut = IndexCounter{text}.index_of(most_characters_shown);
    return cut == text.size() ? text : text.first(cut) + u'…';
}

inline QString window_title() {
    return QStringLiteral(VELMORA_WINDOW_TITLE);
}

inline const QString formula_label = QStringLiteral("Formule de calcul :");
inline const QString formula_box = QStringLiteral("Formule de calcul");
inline const QString result_line = QStringLiteral("Ligne de résultat");

inline const QString two_decimals = QStringLiteral("Deux décimales");
inline const QString thousand_separator = QStringLiteral("Séparateur de milliers");
inline const QString stay_on_top = QStringLiteral("Afficher l'appli en premier plan");
inline const QString enable_logging = QStringLiteral("Journalisation des calculs");

inline const QString evaluate = QStringLiteral("Evaluer");
inline const QString reuse_result = QStringLiteral("Réutiliser le résultat()");
inline const QString insert_last_result = QStringLiteral("Insérer le dernier résultat");
inline const QString clear_formula = QStringLiteral("RAZ formule");
inline const QString copy_result = QStringLiteral("Copier le résultat");
inline const QString clear_log = QStringLiteral("Effacer le journal");
inline const QString view_log = QStringLiteral("Afficher le journal");
inline const QString edit_definitions =
    QStringLiteral("Éditer les variables et fonctions personnalisées");

inline const QString functions = QStringLiteral("Fonctions");
inline const QString variables = QStringLiteral("Variables");

inline const QString memory = QStringLiteral("Mémoire :");
inline const QString empty_slot = QStringLiteral("(Vide)");
inline const QString clear_memory = QStringLiteral("RAZ M");
inline QString save_button(int slot) {
    return QStringLiteral("M%1").arg(slot);
}
inline QString recall_button(int slot) {
    return QStringLiteral("RM%1").arg(slot);
}
// Names for screen readers and voice control begin with the button's visible label.
inline QString save_button_name(int slot) {
    return save_button(slot) +
           QStringLiteral(" : enregistrer le résultat dans la mémoire %1").arg(slot);
}
inline QString recall_button_name(int slot) {
    return recall_button(slot) + QStringLiteral(" : insérer la mémoire %1").arg(slot);
}
inline QString slot_label_name(int slot) {
    return QStringLiteral("Contenu de la mémoire %1").arg(slot);
}

// Tooltips: what each control does, in one short sentence.
namespace tips {
inline const QString formula_box = QStringLiteral("F1 : le guide de Velmora.");
inline const QString two_decimals = QStringLiteral("Montre le résultat arrondi à deux décimales.");
inline const QString thousand_separator =
    QStringLiteral("Sépare les milliers du résultat par une espace.");
inline const QString stay_on_top = QStringLiteral("Garde la fenêtre au-dessus des autres.");
inline const QString enable_logging =
    QStringLiteral("Ajoute chaque résultat au journal des calculs.");
inline const QString functions = QStringLiteral("Insère la fonction choisie dans la formule.");
inline const QString variables = QStringLiteral("Insère la variable choisie dans la formule.");
inline const QString evaluate = QStringLiteral("Calcule la formule (Ctrl+Entrée).");
inline const QString reuse_result =
    QStringLiteral("Met la formule entre parenthèses pour la continuer.");
inline const QString insert_last_result =
    QStringLiteral("Insère le dernier résultat à la position du curseur.");
inline const QString clear_formula = QStringLiteral("Efface la formule et le résultat.");
inline const QString copy_result =
    QStringLiteral("Copie le résultat dans le presse-papiers, avec une virgule décimale.");
inline const QString clear_log = QStringLiteral("Vide le journal des calculs.");
inline const QString view_log =
    QStringLiteral("Ouvre le journal des calculs dans l'éditeur de texte.");
inline const QString edit_definitions =
    QStringLiteral("Ouvre vos variables et fonctions dans l'éditeur de texte.");
inline const QString clear_memory = QStringLiteral("Vide les cinq mémoires.");
inline const QString information_link =
    QStringLiteral("Ouvre la page d'informations dans le navigateur.");
inline QString save_button(int slot) {
    return QStringLiteral("Enregistre le résultat dans la mémoire %1 (Ctrl+M puis %1).").arg(slot);
}
inline QString recall_button(int slot) {
    return QStringLiteral("Insère le contenu de la mémoire %1 dans la formule (Ctrl+R puis %1).")
        .arg(slot);
}
}  // namespace tips

// The memory menus of Ctrl+M and Ctrl+R: each entry names its slot and shows its content.
inline const QString save_menu = QStringLiteral("Enregistrer le résultat dans la mémoire");
inline const QString recall_menu = QStringLiteral("Insérer une mémoire");
inline QString save_menu_entry(int slot, const QString& shown) {
    return save_button(slot) + QStringLiteral(" : ") + shown;
}
inline QString recall_menu_entry(int slot, const QString& shown) {
    return recall_button(slot) + QStringLiteral(" : ") + shown;
}
// An RM button's description: the slot's content, the value or "(Vide)".
inline QString slot_content(int slot, const QString& shown) {
    return QStringLiteral("Mémoire %1 : ").arg(slot) + shown;
}

// How the last evaluation read the formula (Ctrl+L), as the result line shows it and a
// screen reader hears it: the text it computed, or why there is none.
inline QString reading(const QString& working_text) {
    return QStringLiteral("Lecture : ") + shortened(working_text);
}
inline const QString reading_needs_evaluation =
    QStringLiteral("Aucune lecture : évaluez d'abord cette formule (Ctrl+Entrée).");
inline const QString reading_stopped_early =
    QStringLiteral("Aucune lecture : l'évaluation s'est arrêtée avant le calcul.");

// What screen readers are told after an action whose effect is not where the focus is.
namespace spoken {
// A paste or a drop: what went in, its numbers read.
inline QString pasted(const QString& text) {
    return QStringLiteral("Collé : ") + shortened(text);
}
inline QString copied(const QString& text) {
    return QStringLiteral("Copié : ") + text;
}
inline QString memory_saved(int slot, const QString& value) {
    return slot_content(slot, value);
}
inline const QString memory_cleared = QStringLiteral("Mémoires effacées");
inline const QString memory_not_cleared =
    QStringLiteral("Les mémoires n'ont pas pu être effacées.");
inline const QString log_cleared = QStringLiteral("Journal effacé");
inline const QString log_not_cleared = QStringLiteral("Le journal n'a pas pu être effacé.");
inline const QString formula_cleared = QStringLiteral("Formule effacée");
inline const QString nothing_to_save = QStringLiteral("Aucun résultat à enregistrer");
inline const QString no_filled_memory = QStringLiteral("Aucune mémoire remplie");
inline const QString nothing_to_copy = QStringLiteral("Rien à copier");

// Where an error's marks fall in the formula: the marked characters, quoted (or "une
// espace"), and their place counted from 1 on the formula's first line.
inline QString quoted(const QString& characters) {
    return QStringLiteral("« ") + characters + QStringLiteral(" »");
}
inline const QString marked_blank = QStringLiteral("une espace");
inline QString marked_place(const QString& said, qsizetype first, qsizetype last) {
    if (first == last) return said + QStringLiteral(", caractère ") + QString::number(first);
    return said + QStringLiteral(", caractères %1 à %2").arg(first).arg(last);
}
// An error as it is heard: the result line's text, then where its marks fall.
inline QString with_marks(const QString& failure, const QString& marks) {
    return failure + (failure.endsWith(u'.') ? QStringLiteral(" ") : QStringLiteral(". ")) + marks;
}
inline QString marks(const QStringList& places) {
    return (places.size() == 1 ? QStringLiteral("Marque sur ") : QStringLiteral("Marques sur "))
        .append(places.join(QStringLiteral(" ; ")))
        .append(u'.');
}
}  // namespace spoken

// Failures of the desktop, shown on the result line. The guide's table of messages is held
// against this block, up to its first empty line.
inline const QString no_log_yet = QStringLiteral("Aucun calcul n'a encore été journalisé.");
inline const QString editor_not_started =
    QStringLiteral("L'éditeur de texte n'a pas pu être lancé.");
inline const QString browser_not_started = QStringLiteral("Le navigateur n'a pas pu être ouvert.");
inline QString guide_not_installed(const QString& page) {
    return QStringLiteral("Le guide de Velmora n'est pas installé : %1 est introuvable.").arg(page);
}

// The user's guide: the formula box's context-menu entry, which F1 opens too.
inline const QString guide_entry = QStringLiteral("Guide de Velmora");

// The information site: its host name is shared by the link's text and its address.
inline const QString information_host = QStringLiteral("velmora.example");
inline const QString information_link = QStringLiteral("Plus d'infos sur ") + information_host;
// The same on two lines, for a screen too narrow for one.
inline const QString information_link_on_two_lines =
    QStringLiteral("Plus d'infos sur\n") + information_host;
inline QUrl information_page() {
    return QUrl(QStringLiteral("https://") + information_host + QStringLiteral("/?page_id=12617"));
}

// The list "Historique" (Ctrl+H).
namespace history {
inline const QString title = QStringLiteral("Historique");
inline const QString menu_entry = QStringLiteral("Historique…");
inline const QString search_label = QStringLiteral("Rechercher :");
inline const QString search = QStringLiteral("Rechercher dans l'historique");
inline const QString search_tip = QStringLiteral(
    "Chaque mot doit figurer dans le calcul ; les accents et les majuscules ne comptent pas.");
inline const QString list = QStringLiteral("Calculs");
inline QString count(std::size_t calculations) {
    if (calculations == 0) return QStringLiteral("Aucun calcul");
    if (calculations == 1) return QStringLiteral("1 calcul");
    return QStringLiteral("%1 calculs").arg(calculations);
}
inline const QString take_formula = QStringLiteral("Reprendre la formule");
inline const QString take_formula_tip =
    QStringLiteral("Met la formule choisie dans la zone de formule (Entrée).");
inline const QString insert_result = QStringLiteral("Insérer le résultat");
inline const QString insert_result_tip =
    QStringLiteral("Insère le résultat choisi au curseur de la formule (Alt+Entrée).");
inline const QString close = QStringLiteral("Fermer");
inline const QString close_tip = QStringLiteral("Ferme l'historique sans rien changer (Échap).");
}  // namespace history

}  // namespace velmora::window_texts
