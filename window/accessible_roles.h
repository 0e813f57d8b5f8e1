#pragma once

class QComboBox;
class QLabel;
class QMenu;
class QWidget;

namespace velmora {

// What screen readers and voice control are told about controls whose Qt widget would
// tell them wrong: the main window is a window (a plain QWidget reads as a "filler"), and
// the information link is a link that can be pressed (a QLabel reads as static text that
// can only take the focus), and a picker is named by its label with its entry as its value
// (on Linux Qt names it by its entry).

// Marks `root` as the program's main window. Its popups (menus, a picker's list) leave it
// the active window for screen readers too, so that they do not read its title again.
void read_as_main_window(QWidget* root);

// Marks `menu`, a popup menu whose parent is the main window, as a menu of that window: while
// it is open the window holds it as its last child, and each of its entries, disabled ones too,
// is read with its state. Qt leaves popup menus out of every window and of the application, and
// Orca, which cannot place one there, reads neither its name nor that it is a menu.
void read_as_popup_menu(QMenu* menu);

// Marks `label` as a link; pressing it from assistive technology does what Enter does on
// the focused label.
void read_as_link(QLabel* label);

// Marks `widget` as a notification: screen readers speak its name when it appears.
void read_as_notification(QWidget* widget);

// Marks `widget` as a status bar: the notifications inside it are read by their text alone.
void read_as_status_bar(QWidget* widget);

// Marks `picker` as a combo box named by its label (its accessible name), whose value is the
// entry it shows, on every platform.
void read_as_picker(QComboBox* picker);

}  // namespace velmora
