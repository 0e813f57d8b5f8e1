/*
 * Shortens overlong names for display, giving up one more unit rather than splitting a surrogate
 * pair.
 */
#include "engine/messages.h"

namespace velmora::messages {

QString shown_name(QStringView name) {
    constexpr qsizetype longest = 100;
    if (name.size() <= longest) return name.toString();
    qsizetype cut = longest;
    if (name[cut - 1].isHighSurrogate()) --cut;
    return name.first(cut).toString().append(u'…');
}

}  // namespace velmora::messages
