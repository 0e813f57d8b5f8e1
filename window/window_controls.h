#pragma once

#include <QString>

#include <vector>

class QCheckBox;
class QPushButton;
class QWidget;

namespace velmora {

// The window's spacing, in pixels.
inline constexpr int window_margin = 6;        // between the window's edge and its controls
inline constexpr int control_spacing = 10;     // between two neighbouring controls of a row
inline constexpr int row_margin = 10;          // above and below a row of controls
inline constexpr int memory_columns_gap = 20;  // between the save column and the recall column

// Widths given in characters are counted in the width of "0" in the widget's font.
int columns_width(const QWidget* widget, int columns);

// Buttons take the keyboard only through Tab, so that a click leaves it in the formula box;
// Enter or Return on a focused button presses it, as Space does.
QPushButton* make_button(const QString& text, const QString& accessible_name,
                         const QString& tooltip, QWidget* parent);
QPushButton* make_button(const QString& text, const QString& tooltip, QWidget* parent);

// A check box reached through Tab only, checked at start.
QCheckBox* make_option(const QString& text, const QString& tooltip, QWidget* parent);

// A row of buttons: 5 px around each, 5 px more above and below the row; it goes on over
// further rows when the window is too narrow.
QWidget* make_button_row(const std::vector<QWidget*>& buttons, QWidget* parent);

}  // namespace velmora
