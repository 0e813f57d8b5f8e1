#pragma once

#include "window/formula_history.h"
#include "window/formula_marks.h"

#include <QString>

#include <functional>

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
};

// Makes the label and the box in `parent`, a window, with the box's keys on top of its
// usual editing: Ctrl+Enter evaluates, Ctrl+Up and Ctrl+Down walk through the formulas of
// the history, Ctrl+H opens its list, Ctrl+Tab and Ctrl+Shift+Tab leave the box (Tab types
// a tab), Ctrl+C without a selection copies the result, Ctrl+M and Ctrl+R open the memory
// menus and Escape empties the box. A frame in the focus colour shows when the box has the
// keyboard. `box` must stay where it is for as long as `parent` lives.
void create_formula_box(FormulaBox& box, FormulaBoxHooks hooks, QWidget* parent);

// The whole content of the box, lines joined by "\n", characters as typed.
QString formula_box_text(const FormulaBox& box);

// Replaces the whole content as text inserted by the program (it clears nothing; Ctrl+Z
// gives the former text back) and removes the marks; the cursor goes last.
void replace_formula(FormulaBox& box, const QString& text);

// Inserts at the box's insertion cursor, whether or not the box has the focus, never over
// a selection (the selected text stays), and leaves the cursor after the new text.
void insert_in_formula(FormulaBox& box, const QString& text);

// The box takes the keyboard back after an action, its cursor where the action left it.
void give_formula_the_keyboard(FormulaBox& box);

// The formula evaluated before (or after) the shown one, in this run or the log.
void show_earlier_formula(FormulaBox& box);
void show_later_formula(FormulaBox& box);

}  // namespace velmora
