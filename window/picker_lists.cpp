/*
 * Refills the two lists together from one reading of the files, and settles which entry each shows
 * afterwards.
 */
#include "window/picker_lists.h"

namespace velmora {

void replace_entries(PickerList& list, QStringList entries, Shown shown_after) {
    // With "b" shown and new entries "a", "b", `same_entry` keeps "b" and `first_entry` gives "a".
    // This is settled before the entries are moved away below.
    if (!entries.isEmpty() && !(shown_after == Shown::same_entry && entries.contains(list.shown)))
        list.shown = entries.front();
    list.entries = std::move(entries);
}

void fill_picker_lists(PickerLists& lists, DefinitionsSources sources, Shown shown_after) {
    // Must come before the next line, which moves `sources` away.
    PickerEntries entries = picker_entries_from(sources);
    lists.sources = std::move(sources);
    replace_entries(lists.functions, std::move(entries.functions), shown_after);
    replace_entries(lists.variables, std::move(entries.variables), shown_after);
}

}  // namespace velmora
