#pragma once

class QWidget;

namespace velmora {

// Keeps `window`, a top-level widget, above the other windows or lets it go back among them.
void set_always_on_top(QWidget& window, bool on);

}  // namespace velmora
