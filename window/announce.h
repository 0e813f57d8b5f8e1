#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace velmora {

// Has the screen reader, when one runs, say `text` once, without moving the keyboard focus
// or the reader's place: how results, failures and confirmations reach a user who does not
// see the window. `window` is any widget of the window that speaks. Shows nothing on screen
// and does nothing when no screen reader listens.
void announce(QWidget& window, const QString& text);

// How the main window announces: `announce` above, or a recorder in tests.
using Announcer = std::function<void(QWidget& window, const QString& text)>;

}  // namespace velmora
