#pragma once

#include "window/formula_box.h"

#include <QString>
#include <QUrl>

class QWidget;

namespace velmora {

struct MainWindow;
struct ResultLine;
struct WindowContext;

// F1, in the whole window, and the entry "Guide de Velmora" of the formula box's context menu
// open the installed user's guide in the default browser, at the page of the control that has
// the keyboard. A guide that is not installed, or a browser that cannot be asked, is said on
// the result line.
void add_guide_help(MainWindow& window);

// The page of the guide about `control`, a control of `window` or null, with the section
// where the page has one:  the formula box gives "langage.html", a memory button
// "memoires.html", anything else without a page of its own "index.html".
QString guide_page_for(const MainWindow& window, const QWidget* control);

// The address of `page` ("memoires.html", "fenetre.html#journal") in the guide's `folder`.
QUrl guide_address(const QString& folder, const QString& page);

// The entry "Guide de Velmora" (F1) of the formula box's context menu: the guide's page of the
// formula language.
FormulaMenuEntry guide_menu_entry(MainWindow& window);

// Opens `page` of the guide installed in `context.guide_folder`, as F1 does; a failure is
// shown on `line`.
void open_guide(ResultLine& line, WindowContext& context, const QString& page);

}  // namespace velmora
