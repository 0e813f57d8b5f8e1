#include "engine/search_folding.h"

#include <QChar>

namespace velmora {
namespace {

bool is_combining_mark(char32_t code_point) {
    switch (QChar::category(code_point)) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
            return true;
        default:
            return false;
    }
}

// A run of characters past ASCII, folded: decomposed, its marks dropped, case folded.
void append_folded(QString& folded, QStringView run) {
    const QString decomposed = run.toString().normalized(QString::NormalizationForm_KD);
    QString kept;
    kept.reserve(decomposed.size());
    // The accents of letters lie in the basic plane; the rare marks past it stay.
    for (const QChar c : decomposed)
        if (c.isSurrogate() || !is_combining_mark(c.unicode())) kept.append(c);
    kept = kept.toCaseFolded();
    // Letters that stand for two, which French writers type either way ("cœur", "coeur"):
    // case folding keeps them, as it keeps "ß".
    kept.replace(u'œ', QStringLiteral("oe")).replace(u'æ', QStringLiteral("ae"));
    kept.replace(u'ß', QStringLiteral("ss"));
    folded.append(kept);
}

}  // namespace

QString fold_for_search(QStringView text) {
    QString folded;
    folded.reserve(text.size());
    // ASCII characters are folded one by one, the others run by run: most formulas are
    // ASCII, and decomposition is what costs, so a search over thousands of records stays
    // within a keystroke.
    qsizetype i = 0;
    while (i < text.size()) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            folded.append(c == u',' ? u'.' : QChar(c).toLower());
            ++i;
            continue;
        }
        const qsizetype run_start = i;
        while (i < text.size() && text[i].unicode() >= 0x80) ++i;
        append_folded(folded, text.sliced(run_start, i - run_start));
    }
    return folded;
}

}  // namespace velmora
