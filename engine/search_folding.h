#pragma once

#include <QString>
#include <QStringView>

namespace velmora {

// `text` as a search compares it, so that a search typed without accents, in any case, and
// with a decimal comma or point finds the text as written: accents and other combining
// marks dropped, compatibility forms decomposed (a no-break space as a blank, "ﬁ" as "fi"),
// case folded, "œ", "æ" and "ß" as two letters, the decimal comma as a point.
//   "Remisé TxTVA_TN = 3,0" -> "remise txtva_tn = 3.0"
QString fold_for_search(QStringView text);

}  // namespace velmora
