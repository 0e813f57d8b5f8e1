#pragma once

#include <QString>

namespace velmora {

struct MainWindow;

// Tells the screen reader what an action did where the keyboard is not: a result, a failure,
// a confirmation. Nothing for an empty text.
void tell_screen_reader(MainWindow& window, const QString& text);

// A failure the window itself met, such as an editor that could not be started: shown in red
// on the result line and told to the screen reader.
void report_failure(MainWindow& window, const QString& sentence);

}  // namespace velmora
