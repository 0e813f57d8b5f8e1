#pragma once

#include "window/formula_history.h"
#include "window/formula_marks.h"

#include <QKeySequence>
#include <QString>

#include <functional>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QWidget;

namespace velmora {

// The formula box with its label, the marks over its text and the formulas of the run.
struct FormulaBox {
    QLabel* label = nullptr;
    QPlainTextEdit* editor = nullptr;
    FormulaMarks marks;
    FormulaHistory history;
    // True while the program itself changes the text, which then clears nothing.
    bool inserting_text = false;
    // True while the box opens its own context menu, which takes no other request meanwhile.
    bool opening_context_menu = false;
    // True when the box has the keyboard back from a popup that Qt told screen readers nothing
    // of: the next return of the keyboard tells them.
    bool focus_untold = false;
    // What the box has the screen reader told about its own changes.
    std::function<void(const QString& text)> tell_screen_reader;
    // Tells screen readers that the box has the keyboard, when Qt did not (tests record it).
    std::function<void()> tell_focus;
};

// What the box's own keys and the user's edits ask of the rest of the window.
struct FormulaBoxHooks {
    std::function<void()> evaluate;      // Ctrl+Enter
    std::function<void()> copy_result;   // Ctrl+C without a selection
    std::function<void()> clear;         // Escape, as "RAZ formule"
    std::function<void()> save_menu;     // Ctrl+M: the menu that saves the result in a slot
    std::function<void()> recall_menu;   // Ctrl+R: the menu that inserts a slot
    std::function<void()> history;       // Ctrl+H: "Historique"
    std::function<void()> walk_starts;   // Ctrl+Up from the newest: the history brought up to date
    std::function<void()> user_changed;  // a key or an edit that changes the text or cursor
    std::function<void()> show_reading;  // Ctrl+L: how the last evaluation read the formula
    // A paste or a drop, its numbers read: the text that went in.
    std::function<void(const QString& inserted)> pasted;
    // Tells the screen reader a change of the box it would not read by itself.
    std::function<void(const QString& text)> tell_screen_reader;
};

// Makes the label and the box in `parent`, a window, with the box's keys on top of its
// usual editing: Ctrl+Enter evaluates, Ctrl+Up and Ctrl+Down walk through the formulas of
// the history, Ctrl+H opens its list, Ctrl+Tab and Ctrl+Shift+Tab leave the box (Tab types
// a tab), Ctrl+C without a selection copies the result, Ctrl+M and Ctrl+R open the memory
// menus, Ctrl+L shows how the last evaluation read the formula, Escape empties the box,
// Shift+F10 or the Menu key opens its context menu at the cursor, and Ctrl+Z and its redo are
// heard with the formula they bring back. Text pasted or dropped from outside goes in with its
// numbers read as French users copy them (read_pasted_text); typed text, and text dragged
// within the box, go in as they are. A frame in the focus colour shows when the box has the
// keyboard. `box` must stay where it is for as long as `parent` lives.
void create_formula_box(FormulaBox& box, FormulaBoxHooks hooks, QWidget* parent);

// An entry the window adds to the box's context menu, after Qt's editing entries.
struct FormulaMenuEntry {
    QString text;
    QKeySequence keys;  // the shortcut that does the same, shown beside the text
    std::function<void()> choose;
};

// The box's context menu, by the mouse or the keyboard: Qt's editing entries, then `entries`
// in their order after a separator.
void set_formula_menu(FormulaBox& box, std::vector<FormulaMenuEntry> entries);

// The whole content of the box, lines joined by "\n", characters as typed.
QString formula_box_text(const FormulaBox& box);

// Replaces the whole content as text inserted by the program (it clears nothing; Ctrl+Z
// gives the former text back) and removes the marks; the cursor goes last. The new text is
// heard once: a screen reader reads the line where the cursor lands, and a text whose
// cursor lands where it stood (one of the same length) is told to it instead.
void replace_formula(FormulaBox& box, const QString& text);

// Inserts at the box's insertion cursor, whether or not the box has the focus, never over
// a selection (the selected text stays), gives the box the keyboard and leaves the cursor
// after the new text. The insertion is heard once, in the box's line a screen reader reads
// as the box takes the keyboard back.
void insert_in_formula(FormulaBox& box, const QString& text);

// Replaces the whole content from another control, as "Réutiliser le résultat()" does, as
// replace_formula does, then gives the box the keyboard with the cursor last. As with an
// insertion, the new text is heard once, in the line read as the box takes the keyboard.
void replace_formula_from_elsewhere(FormulaBox& box, const QString& text);

// The box takes the keyboard back after an action, its cursor where the action left it;
// screen readers are told of it when it comes back from a popup without their knowing.
void give_formula_the_keyboard(FormulaBox& box);

// The formula evaluated before (or after) the shown one, in this run or the log.
void show_earlier_formula(FormulaBox& box);
void show_later_formula(FormulaBox& box);

}  // namespace velmora
