#pragma once

#include <QColor>
#include <QString>

#include <functional>

class QPalette;
class QWidget;

namespace velmora {

// The colours the window gives its own texts, on top of the palette: red failures on the
// result line, the marks of the formula box (yellow background, red characters) and the blue
// link. Each reads at least 4.5:1 against its background.
struct ProgramColours {
    QColor failure;  // on the palette's window colour
    QColor mark_background;
    QColor mark_text;  // on mark_background
    QColor link;       // on the palette's window colour
};

// The set made for a light palette (dark red, pure blue) or for a dark one (light red, light
// blue), whichever reads better on `palette`'s window colour.
ProgramColours program_colours(const QPalette& palette);

// The contrast ratio of two colours as accessibility guidelines measure it, from 1 (the same
// luminance) to 21 (black on white); their alpha is ignored.
//   contrast_ratio(Qt::black, Qt::white) == 21
double contrast_ratio(const QColor& first, const QColor& second);

// Gives `styled` the style sheet that `sheet_for` makes from `source`'s palette, now and each
// time that palette changes, as when the system switches between its light and dark modes: a
// style sheet's colours are fixed when it is set.
void style_from_palette(QWidget* styled, QWidget* source,
                        std::function<QString(const QPalette&)> sheet_for);

}  // namespace velmora
