#pragma once

#include "files/picker_entries.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

// What one picker lists and the entry it shows. An emptied list keeps showing its entry.
struct PickerList {
    QStringList entries;
    QString shown;
};

// What the two pickers show, and the bytes of VARIABLES.TXT and MEMOIRE.TXT they were filled
// from, so that a later change of the files can be told. The combo boxes are drawn from it,
// never read back.
struct PickerLists {
    PickerList functions;
    PickerList variables;
    std::optional<DefinitionsSources> sources;
};

enum class Shown { first_entry, same_entry };

// The entries replaced; the picker then shows its first entry, or with `Shown::same_entry`
// the entry it showed when the new list still holds it. With no entries it keeps showing
// what it showed.
void replace_entries(PickerList& list, QStringList entries, Shown shown_after);

// Both lists filled from `sources`, the bytes kept.
void fill_picker_lists(PickerLists& lists, DefinitionsSources sources, Shown shown_after);

}  // namespace velmora
