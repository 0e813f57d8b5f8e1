#pragma once

#include <QColor>

class QPalette;
class QPlainTextEdit;

namespace velmora {

// The width of the frame that shows which text control has the keyboard.
inline constexpr int focus_frame_width = 2;

// The colour of that frame: the palette's highlight, made darker on a light window or lighter
// on a dark one until it stands out at least 3:1 against both the window and the controls'
// background (the palette's base), as accessibility guidelines ask of a focus indicator.
//   Fusion's light palette: highlight #308cc6 on #efefef reads 3.1:1 and is kept as it is.
QColor focus_frame_colour(const QPalette& palette);

// The formula box framed by focus_frame_width pixels: the palette's mid colour at rest, the
// focus colour while the box has the keyboard, both those of the parent's palette, followed
// when it changes. The frame does not change size, so the text never moves.
void frame_focus_of(QPlainTextEdit* box);

}  // namespace velmora
