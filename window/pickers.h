#pragma once

#include "window/picker_lists.h"

class QComboBox;
class QLabel;
class QWidget;

namespace velmora {

struct FormulaBox;
struct ResultLine;
struct WindowContext;

// The function and variable pickers: choosing an entry inserts it into the formula.
struct Pickers {
    QLabel* function_label = nullptr;
    QComboBox* functions = nullptr;
    QLabel* variable_label = nullptr;
    QComboBox* variables = nullptr;
    PickerLists lists;
    // True while the pickers are drawn from `lists`: their changes then are no choice.
    bool drawing = false;
};

// Makes the labelled pickers in the context's window, fills them and returns their row. A
// choice empties the result line and inserts the entry into the formula. A closed picker
// ignores the mouse wheel and the keys that would change its entry, since each change would
// insert that entry: only a choice in the open list inserts.
QWidget* create_pickers(Pickers& pickers, FormulaBox& formula, ResultLine& result_line,
                        WindowContext& context);

// Fills the function picker, then the variable picker, each showing its first entry. Files
// that cannot be read leave them as they were (at start, the built-in functions alone).
void refill_pickers(Pickers& pickers, WindowContext& context);

// Refills the pickers when VARIABLES.TXT or MEMOIRE.TXT changed since they were filled and
// the definitions still load, each keeping the entry it showed where the new list holds it.
void refill_pickers_if_files_changed(Pickers& pickers, WindowContext& context);

}  // namespace velmora
