#pragma once

#include <QString>

class QPushButton;

namespace velmora {

struct FormulaBox;
struct OptionBoxes;
struct Pickers;
struct ResultLine;
struct WindowContext;

// Opens a working file in the system's text editor and waits for the editor to exit. The
// window keeps drawing itself meanwhile, its controls as they were, but takes no input and
// refuses to close. False when the editor could not be started.
bool open_in_editor(WindowContext& context, const QString& file_name);

// What the edit button changes beside the file: the formula box takes the keyboard back,
// the result line tells a failure, the pickers show the new definitions, and the options say
// whether the window goes back on top.
struct EditNeighbours {
    FormulaBox& formula;
    ResultLine& result_line;
    Pickers& pickers;
    const OptionBoxes& options;
};

// "Éditer les variables et fonctions personnalisées": VARIABLES.TXT, written from a template
// when missing, opened in the editor; the pickers then show what it defines, unless its
// definitions no longer load. The window is not kept on top while the editor runs.
QPushButton* create_edit_button(EditNeighbours neighbours, WindowContext& context);

}  // namespace velmora
