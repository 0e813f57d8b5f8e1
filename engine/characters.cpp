/*
 * Counts and decodes UTF-16 text one whole character at a time, keeps cuts out of surrogate pairs,
 * and joins ranges of character positions.
 */
#include "engine/characters.h"

#include <algorithm>

namespace velmora {

qsizetype count_code_points(QStringView text) {
    qsizetype count = 0;
    for (qsizetype index = 0; index < text.size(); index = next_index(text, index)) ++count;
    return count;
}

qsizetype character_boundary_at_or_before(QStringView text, qsizetype index) {
    const bool inside_pair = index > 0 && index < text.size() &&
                             text[index - 1].isHighSurrogate() && text[index].isLowSurrogate();
    return inside_pair ? index - 1 : index;
}

std::u32string decode_code_points(QStringView text) {
    // Sized by UTF-16 units, which are never fewer than the characters, so the writes stay inside;
    // "a😀b" takes 4 slots and the resize keeps 3.
    std::u32string points(static_cast<std::size_t>(text.size()), U'\0');
    char32_t* out = points.data();
    for (qsizetype index = 0; index < text.size(); index = next_index(text, index))
        *out++ = code_point_at(text, index);
    points.resize(static_cast<std::size_t>(out - points.data()));
    return points;
}

std::vector<CharacterRange> merged_ranges(std::vector<CharacterRange> ranges) {
    const auto by_place = [](const CharacterRange& a, const CharacterRange& b) {
        return a.start != b.start ? a.start < b.start : a.end < b.end;
    };
    if (!std::ranges::is_sorted(ranges, by_place)) std::ranges::sort(ranges, by_place);
    // Merged in place: the runs kept are [0, kept).
    std::size_t kept = 0;
    // `kept` never passes the range being read, so no unread range is overwritten. After the sort
    // by start, only the last run kept can meet the next range.
    for (const CharacterRange& range : ranges) {
        if (kept > 0 && ranges[kept - 1].end >= range.start)
            ranges[kept - 1].end = std::max(ranges[kept - 1].end, range.end);
        else
            ranges[kept++] = range;
    }
    ranges.resize(kept);
    return ranges;
}

}  // namespace velmora
