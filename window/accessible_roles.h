#pragma once

class QLabel;
class QWidget;

namespace velmora {

// What screen readers and voice control are told about controls whose Qt widget would
// tell them wrong: the main window is a window (a plain QWidget reads as a "filler"), and
// the information link is a link that can be pressed (a QLabel reads as static text that
// can only take the focus).

// Marks `root` as the program's main window.
void read_as_main_window(QWidget* root);

// Marks `label` as a link; pressing it from assistive technology does what Enter does on
// the focused label.
void read_as_link(QLabel* label);

}  // namespace velmora
