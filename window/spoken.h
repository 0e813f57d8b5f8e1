#pragma once

#include <QString>

namespace velmora {

struct ResultLine;
struct WindowContext;

// Tells the screen reader what an action did where the keyboard is not: a result, a failure,
// a confirmation. Nothing for an empty text.
void tell_screen_reader(WindowContext& context, const QString& text);

// A failure the window itself met, such as an editor that could not be started: shown in red
// on the result line and told to the screen reader.
void report_failure(ResultLine& line, WindowContext& context, const QString& sentence);

}  // namespace velmora
