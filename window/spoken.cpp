/*
 * Passes texts that are not empty to the context's announcer with its window; a failure is shown
 * before it is told.
 */
#include "window/spoken.h"

#include "window/result_line.h"
#include "window/window_context.h"

namespace velmora {

void tell_screen_reader(WindowContext& context, const QString& text) {
    if (!text.isEmpty()) context.announcer(*context.window, text);
}

void report_failure(ResultLine& line, WindowContext& context, const QString& sentence) {
    show_failure(line, sentence);
    tell_screen_reader(context, sentence);
}

}  // namespace velmora
