/*
 * Checks the formula history without a window. remember_formula adds what this run evaluated,
 * take_log_records brings in the log's records oldest first, and the walk and the list then read
 * both newest first. A calculation this run logged comes back among the log's records, so much of
 * the checking is about counting it once. The search is tried separately, on a list built by hand.
 * Each test makes its own data, so their order does not matter.
 */
#include "window/formula_history.h"

#include <QTest>

using namespace velmora;
using namespace Qt::StringLiterals;

class FormulaHistoryTest : public QObject {
    Q_OBJECT

  private slots:
    void the_walk_goes_on_into_the_log();
    void the_runs_own_records_are_not_walked_twice();
    void an_emptied_log_leaves_the_runs_formulas();
    void the_list_shows_calculations_newest_first();
    void the_search_finds_every_word_data();
    void the_search_finds_every_word();
};

namespace {

LogRecord record(const QString& formula, const QString& value) {
    return {formula, value};
}

// Steps back until nothing older is left, so the history stays on its oldest formula and a test
// can go on with step_forward. The text passed as shown is what the box held before the walk.
QStringList walk_back(FormulaHistory& history, const QString& shown) {
    QStringList walked;
    while (std::optional<QString> formula = step_back(history, shown)) walked.append(*formula);
    return walked;
}

QStringList shown_texts(const std::vector<PastCalculation>& calculations) {
    QStringList texts;
    for (const PastCalculation& calculation : calculations) texts.append(calculation.shown);
    return texts;
}

}  // namespace

void FormulaHistoryTest::the_walk_goes_on_into_the_log() {
    FormulaHistory history;
    remember_formula(history, u"1+1"_s, record(u"1+1"_s, u"2"_s));
    remember_formula(history, u"(3"_s);
    // Yesterday's, oldest first: the newest repeats this run's oldest, and itself.
    take_log_records(history, {record(u"ABS[\n-1.5\n]"_s, u"1,5"_s), record(u"1.5*2"_s, u"3,0"_s),
                               record(u"1+1"_s, u"2"_s), record(u"1+1"_s, u"2"_s)});
    // The log's two 1+1 follow this run's own, so the three equal neighbours are walked as one.
    // Logged decimal points come back as commas, 1.5*2 as 1,5*2, and line breaks are kept.
    QCOMPARE(walk_back(history, u"brouillon"_s),
             (QStringList{u"(3"_s, u"1+1"_s, u"1,5*2"_s, u"ABS[\n-1,5\n]"_s}));
    // The walk stands on the ABS formula, so the first step forward already gives the one after
    // it. Past the newest formula comes the draft, and only the step after that finds nothing.
    QCOMPARE(step_forward(history), u"1,5*2"_s);
    QCOMPARE(step_forward(history), u"1+1"_s);
    QCOMPARE(step_forward(history), u"(3"_s);
    QCOMPARE(step_forward(history), u"brouillon"_s);
    QCOMPARE(step_forward(history), std::nullopt);
    QVERIFY(!is_walking(history));
}

void FormulaHistoryTest::the_runs_own_records_are_not_walked_twice() {
    FormulaHistory history;
    // The same formula evaluated twice, each time logged, and once more in an earlier run.
    remember_formula(history, u"2+3"_s, record(u"2+3"_s, u"5"_s), true);
    remember_formula(history, u"2+3"_s, record(u"2+3"_s, u"5"_s), true);
    remember_formula(history, u"1,5*2"_s, record(u"1.5*2"_s, u"3,0"_s), true);
    // This run logged 2+3 twice and 1.5*2 once. Those three pair off with the newest equal
    // records, which leaves the oldest 2+3 and 7*6 as the log's part.
    take_log_records(history,
                     {record(u"2+3"_s, u"5"_s), record(u"7*6"_s, u"42"_s), record(u"2+3"_s, u"5"_s),
                      record(u"2+3"_s, u"5"_s), record(u"1.5*2"_s, u"3,0"_s)});
    QCOMPARE(shown_texts(history.log), (QStringList{u"2+3 = 5"_s, u"7*6 = 42"_s}));
    // Only neighbours are merged: this run's two 2+3 give one step, but the earlier run's 2+3 is
    // walked again because 7*6 lies between.
    QCOMPARE(walk_back(history, QString()),
             (QStringList{u"1,5*2"_s, u"2+3"_s, u"7*6"_s, u"2+3"_s}));
    // A record that did not reach the log (logging off) is no reason to leave one out.
    remember_formula(history, u"7*6"_s, record(u"7*6"_s, u"42"_s), false);
    // Taking records replaces the log's part rather than adding to it, so the 2+3 left from the
    // first call is gone.
    take_log_records(history, {record(u"7*6"_s, u"42"_s)});
    QCOMPARE(shown_texts(history.log), QStringList{u"7*6 = 42"_s});
}

void FormulaHistoryTest::an_emptied_log_leaves_the_runs_formulas() {
    FormulaHistory history;
    remember_formula(history, u"2+3"_s, record(u"2+3"_s, u"5"_s), true);
    take_log_records(history, {record(u"1+1"_s, u"2"_s), record(u"2+3"_s, u"5"_s)});
    // 1+1 was known from the log alone and goes with it, while 2+3 stays as a formula of this run.
    forget_log(history);
    QCOMPARE(walk_back(history, QString()), QStringList{u"2+3"_s});
    // The run's record went with the log: the same calculation logged again by another
    // window is the log's.
    take_log_records(history, {record(u"2+3"_s, u"5"_s)});
    QCOMPARE(shown_texts(history.log), QStringList{u"2+3 = 5"_s});
}

void FormulaHistoryTest::the_list_shows_calculations_newest_first() {
    FormulaHistory history;
    remember_formula(history, u"1,5*2"_s, record(u"1.5*2"_s, u"3,0"_s), false);
    remember_formula(history, u"(3"_s);  // no result: not a calculation
    remember_formula(history, u"2+3"_s, record(u"2+3"_s, u"5"_s), true);
    // The flag given to remember_formula decides the pairing: 2+3 was logged and is listed once,
    // while 1.5*2 was not, so the log's equal record is listed as well.
    take_log_records(history, {record(u"1.5*2"_s, u"3,0"_s), record(u"TxTVA_TN"_s, u"0,2"_s),
                               record(u"2+3"_s, u"5"_s)});
    const std::vector<PastCalculation> listed = listed_calculations(history);
    // The earlier run's 1.5*2 is a calculation of its own, further down.
    QCOMPARE(shown_texts(listed),
             (QStringList{u"2+3 = 5"_s, u"1.5*2 = 3,0"_s, u"TxTVA_TN = 0,2"_s, u"1.5*2 = 3,0"_s}));
    // The shown text has the record's decimal point, 1.5*2, but the formula handed back is the one
    // typed, with its comma.
    QCOMPARE(listed[1].formula, u"1,5*2"_s);
    QCOMPARE(listed[1].result, u"3,0"_s);
}

void FormulaHistoryTest::the_search_finds_every_word_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("found");
    const QString ttc = u"Calcul_TTC[100;TxTVA_TN] = 120,0"_s;
    const QString remise = u"Remisé*Base = 90"_s;
    const QString half = u"1.5*2 = 3,0"_s;
    // Spaces alone hold no word to look for, so the whole list is found, in its own order.
    QTest::newRow("blank") << u"  "_s << QStringList{ttc, remise, half};
    QTest::newRow("case") << u"tva"_s << QStringList{ttc};
    QTest::newRow("accents") << u"REMISE"_s << QStringList{remise};
    QTest::newRow("accent typed, none written") << u"câlcul"_s << QStringList{ttc};
    // One word is in the result and the other in the formula, so both parts are searched.
    QTest::newRow("every word, any order") << u"120 ttc"_s << QStringList{ttc};
    QTest::newRow("a word missing") << u"ttc remise"_s << QStringList{};
    QTest::newRow("decimal comma") << u"1,5"_s << QStringList{half};
    QTest::newRow("decimal point") << u"3.0"_s << QStringList{half};
    QTest::newRow("none") << u"zzz"_s << QStringList{};
}

void FormulaHistoryTest::the_search_finds_every_word() {
    QFETCH(QString, search);
    QFETCH(QStringList, found);
    std::vector<PastCalculation> listed;
    // These must stay the calculations the rows expect, in the same order, since the lists are
    // compared element by element.
    for (const LogRecord& logged :
         {record(u"Calcul_TTC[100;TxTVA_TN]"_s, u"120,0"_s), record(u"Remisé*Base"_s, u"90"_s),
          record(u"1.5*2"_s, u"3,0"_s)})
        listed.push_back(past_calculation_of(logged));
    QStringList matched;
    // The matches are indexes into listed, valid only while that list is unchanged.
    for (std::size_t index : matching_calculations(listed, search))
        matched.append(listed[index].shown);
    QCOMPARE(matched, found);
}

QTEST_GUILESS_MAIN(FormulaHistoryTest)
#include "formula_history_test.moc"
