/*
 * Bounds the length of names quoted in messages.
 */
#include "engine/messages.h"

#include "engine/characters.h"

namespace velmora::messages {

// The "…" is added after the cut, so a result can reach 101 units.
QString shown_name(QStringView name) {
    constexpr qsizetype longest = 100;
    if (name.size() <= longest) return name.toString();
    return name.first(character_boundary_at_or_before(name, longest)).toString().append(u'…');
}

}  // namespace velmora::messages
