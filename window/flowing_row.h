#pragma once

#include <vector>

class QWidget;

namespace velmora {

// A row of controls, centred, that goes on over further rows when the width it is given
// is too narrow for all of them side by side, so that no control is drawn over another:
// four check boxes become two rows of two, then four rows of one. `spacing` is the room
// between two controls and between two rows, `margin` the room above and below the whole.
// The row is meant for the layout of `parent`, a window, across its whole width; its
// narrowest form is one control wide.
QWidget* make_flowing_row(const std::vector<QWidget*>& controls, int spacing, int margin,
                          QWidget* parent);

}  // namespace velmora
