#pragma once

#include "files/picker_entries.h"

#include <optional>

class QComboBox;
class QLabel;
class QWidget;

namespace velmora {

struct MainWindow;

// The function and variable pickers: choosing an entry inserts it into the formula.
struct Pickers {
    QLabel* function_label = nullptr;
    QComboBox* functions = nullptr;
    QLabel* variable_label = nullptr;
    QComboBox* variables = nullptr;
    // The bytes of VARIABLES.TXT and MEMOIRE.TXT the pickers were last filled from.
    std::optional<DefinitionsSources> sources;
};

// Makes the labelled pickers in the window's root, fills them and returns their row. A
// closed picker ignores the mouse wheel and the keys that would change its entry, since each
// change would insert that entry: only a choice in the open list inserts.
QWidget* create_pickers(MainWindow& window);

// Fills the function picker, then the variable picker, each showing its first entry.
void refill_pickers(MainWindow& window);

// Refills the pickers when VARIABLES.TXT or MEMOIRE.TXT changed since they were filled and
// the definitions still load, each keeping the entry it showed where the new list holds it.
void follow_working_files(MainWindow& window);

}  // namespace velmora
