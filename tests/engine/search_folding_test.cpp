#include "engine/search_folding.h"

#include "tests/shown.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using test_support::shown;

TEST(SearchFolding, AccentsCaseAndDecimalSeparatorAreFolded) {
    const struct {
        const char16_t* text;
        const char16_t* folded;
    } rows[] = {
        {u"Calcul_TTC[100;TxTVA_TN] = 120,0", u"calcul_ttc[100;txtva_tn] = 120.0"},
        {u"Remisé*2", u"remise*2"},
        {u"ÉLODIE Ça", u"elodie ca"},
        {u"Re\u0301mise", u"remise"},   // an accent typed as a combining mark
        {u"1\u00A0234,5", u"1 234.5"},  // a no-break space is a blank
        {u"ﬁn ＴＶＡ", u"fin tva"},     // a ligature, full-width letters
        {u"Straße Cœur ÆON", u"strasse coeur aeon"},
        {u"Ωμέγα", u"ωμεγα"},
        {u"😀+ж", u"😀+ж"},
        {u"", u""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(shown(QStringView(row.text)));
        const QString folded = fold_for_search(QStringView(row.text));
        EXPECT_EQ(folded, QString::fromUtf16(row.folded)) << shown(folded);
    }
}

}  // namespace
}  // namespace velmora
