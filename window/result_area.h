#pragma once

#include "window/result_line.h"

class QPushButton;

namespace velmora {

struct MainWindow;

// The result line and "Copier le résultat", enabled only while the line shows a result.
struct ResultArea {
    ResultLine line;
    QPushButton* copy = nullptr;
};

// Makes the line and the copy button in the window's root.
void create_result_area(MainWindow& window);

// The user changed the formula: the line is emptied, and neither the copy button nor M1 to
// M5 act on the result that was shown.
void clear_result_on_change(MainWindow& window);

// The stored result shown again as the display options now ask, in the line's colour;
// nothing before the first result.
void show_result_again(MainWindow& window);

// Puts the shown result on the clipboard as "Copier le résultat" does.
void copy_result(MainWindow& window);

// Ctrl+C in the formula box without a selection: the shown result, when the copy button is
// enabled.
void copy_result_when_enabled(MainWindow& window);

}  // namespace velmora
