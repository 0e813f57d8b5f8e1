/*
 * Turns error marks into text to be spoken, in the order given. Positions count code points, so a
 * character that takes two UTF-16 units counts once. The text is empty when no mark covers a
 * character.
 */
#include "window/mark_description.h"

#include "engine/characters.h"
#include "engine/messages.h"
#include "window/window_texts.h"

#include <algorithm>

namespace velmora {

QString describe_error_marks(const QString& first_line, const std::vector<ErrorMark>& marks) {
    const std::u32string characters = decode_code_points(first_line);
    const qsizetype line_end = qsizetype(characters.size());
    QStringList places;
    for (const ErrorMark& mark : marks) {
        // Clamping `end` from `start` empties a reversed mark, skipped below. In "2+x", a mark
        // from 2 to 9 becomes 2 to 3: "x", told as place 3 to 3.
        const qsizetype start = std::clamp<qsizetype>(mark.start, 0, line_end);
        const qsizetype end = std::clamp<qsizetype>(mark.end, start, line_end);
        if (start == end) continue;
        const QString covered = QString::fromUcs4(characters.data() + start, end - start);
        // A blank between quotes would be heard as nothing.
        const QString said = covered.trimmed().isEmpty()
                                 ? window_texts::spoken::marked_blank
                                 : window_texts::spoken::quoted(messages::shown_name(covered));
        places.append(window_texts::spoken::marked_place(said, start + 1, end));
    }
    if (places.isEmpty()) return {};
    return window_texts::spoken::marks(places);
}

}  // namespace velmora
