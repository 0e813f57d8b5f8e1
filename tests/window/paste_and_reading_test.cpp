/*
 * Drives a real window through each way of putting text in the formula box, then compares the box,
 * the result line, the buttons and the announcements. The ways of pasting are functions stored in
 * test data, so the same test body runs once for each of them. Tests start recording announcements
 * after their setup, because they compare the whole list heard. The last test follows an
 * evaluation with Ctrl+L, which shows the formula as the evaluation read it.
 */
#include "window_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

using namespace velmora;
using namespace velmora::test_support;

// Puts `text` in the box as a user would; false when the way to do it is missing, so that the
// test stops there (QVERIFY(paste(...))).
using Paste = std::function<bool(QPlainTextEdit* box, const QString& text)>;
// Test data is held by meta type, so a column of functions needs this before addColumn and QFETCH
// can use it.
Q_DECLARE_METATYPE(Paste)

class PasteAndReadingTest : public QObject {
    Q_OBJECT

  private slots:
    void every_paste_reads_french_numbers_data();
    void every_paste_reads_french_numbers();
    void a_paste_the_reading_leaves_goes_in_as_it_is();
    void typing_is_never_read();
    void a_long_paste_is_told_up_to_a_thousand_characters();
    void ctrl_z_takes_a_paste_back_in_one_step_data();
    void ctrl_z_takes_a_paste_back_in_one_step();
    void a_paste_replaces_the_selection();
    void the_reading_is_shown_and_told_data();
    void the_reading_is_shown_and_told();
};

namespace {

void put_cursor_last(QPlainTextEdit* box) {
    box->moveCursor(QTextCursor::End);
}

// True says that the keys were sent, not that the text arrived: the caller compares the box
// itself.
bool paste_by_keys(QPlainTextEdit* box, const QString& text, Qt::Key key,
                   Qt::KeyboardModifiers modifiers) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(box, key, modifiers);
    return true;
}

// The context menu opened from the keyboard, its paste entry chosen: the one that shows
// Ctrl+V, whatever the language of its text. The menu may run its own event loop.
bool paste_from_the_menu(QPlainTextEdit* box, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    bool chosen = false;
    // Queued before the menu is asked for: if the menu runs its own event loop, sendEvent does not
    // return until it closes, and this timer has to fire inside that loop.
    QTimer::singleShot(0, box, [&chosen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // With no menu open, chosen stays false, and the wait at the end runs out and returns
        // false.
        if (!menu) return;
        const QString keys = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        for (QAction* entry : menu->actions()) {
            // The shortcut follows a tab in the entry's text, as in "Paste\tCtrl+V". Testing
            // chosen first keeps a second match from pasting twice.
            if (!chosen && entry->text().endsWith(u'\t' + keys)) {
                entry->trigger();
                chosen = true;
            }
        }
        // Ends the menu's own loop if it has one; otherwise sendEvent below would stay blocked
        // when no entry matched.
        menu->close();
    });
    const QPoint where = box->cursorRect().center();
    QContextMenuEvent open(QContextMenuEvent::Keyboard, where, box->mapToGlobal(where));
    QCoreApplication::sendEvent(box, &open);
    // When the menu opens without a loop of its own, sendEvent returns before the timer has fired;
    // waiting here lets it run.
    return QTest::qWaitFor([&chosen] { return chosen; });
}

// Dropped where the cursor stands, as from another program.
bool drop(QPlainTextEdit* box, const QString& text) {
    // The three events hold a pointer to this object, so it has to outlive them all.
    QMimeData data;
    data.setText(text);
    const QPoint where = box->cursorRect().center();
    QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Sent to the viewport, which is the widget that receives drags in a scrolling text box, and
    // in the order of a real drag: enter, move, drop.
    QCoreApplication::sendEvent(box->viewport(), &enter);
    QDragMoveEvent move(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box->viewport(), &move);
    QDropEvent dropped(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box->viewport(), &dropped);
    // An ignored drop comes back as false, which stops the test at its QVERIFY.
    return dropped.isAccepted();
}

void add_ways_of_pasting() {
    QTest::addColumn<Paste>("paste");
    // The cell is wrapped in Paste because its type has to match the column's, and a bare lambda
    // has a type of its own.
    QTest::newRow("Ctrl+V") << Paste([](QPlainTextEdit* box, const QString& text) {
        return paste_by_keys(box, text, Qt::Key_V, Qt::ControlModifier);
    });
    QTest::newRow("Shift+Insert") << Paste([](QPlainTextEdit* box, const QString& text) {
        return paste_by_keys(box, text, Qt::Key_Insert, Qt::ShiftModifier);
    });
    QTest::newRow("context menu") << Paste(paste_from_the_menu);
    QTest::newRow("drop") << Paste(drop);
}

bool any_save_enabled(const MainWindow& w) {
    return std::ranges::any_of(w.memory.save_buttons,
                               [](const QPushButton* save) { return save->isEnabled(); });
}

}  // namespace

void PasteAndReadingTest::every_paste_reads_french_numbers_data() {
    add_ways_of_pasting();
}

// After a result, a paste reads the number, is heard, and leaves the result line and the
// buttons as typing does; the evaluation computes the number as it was meant.
void PasteAndReadingTest::every_paste_reads_french_numbers() {
    QFETCH(Paste, paste);
    auto test = open_window();
    MainWindow& w = *test->window;
    QVERIFY(activate(w));
    evaluate(w, QStringLiteral("1+1"));
    // Without this, copy could be found disabled further down simply because it had never been
    // enabled.
    QVERIFY(w.result.copy->isEnabled());
    set_formula(w, QStringLiteral("2*"));
    put_cursor_last(w.formula.editor);
    auto heard = record_announcements(w);

    // The no-break spaces, the euro sign and the line ending go, while the decimal comma stays:
    // 1234,56 is inserted after "2*".
    QVERIFY(paste(w.formula.editor, QStringLiteral("1\u00A0234,56\u00A0€\r\n")));

    QCOMPARE(formula_box_text(w.formula), QStringLiteral("2*1234,56"));
    QCOMPARE(*heard, QStringList{QStringLiteral("Collé : 1234,56")});
    QCOMPARE(result_text(w), QString());
    QVERIFY(!w.result.copy->isEnabled());
    QVERIFY(!any_save_enabled(w));
    // The cursor ends after the inserted text: 2 characters of "2*" and 7 of "1234,56".
    QCOMPARE(w.formula.editor->textCursor().position(), 9);
    QTest::keyClick(w.formula.editor, Qt::Key_Return, Qt::ControlModifier);
    // The comma counted as a decimal mark: 2 × 1234.56 = 2469.12.
    QCOMPARE(result_text(w), QStringLiteral("Résultat : 2 469.12"));
}

void PasteAndReadingTest::a_paste_the_reading_leaves_goes_in_as_it_is() {
    auto test = open_window();
    MainWindow& w = *test->window;
    QVERIFY(activate(w));
    auto heard = record_announcements(w);
    // Here % stands between two numbers, and the spaces around it are kept; the paste is announced
    // all the same.
    paste_by_keys(w.formula.editor, QStringLiteral("7 % 2"), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(formula_box_text(w.formula), QStringLiteral("7 % 2"));
    QCOMPARE(*heard, QStringList{QStringLiteral("Collé : 7 % 2")});
}

void PasteAndReadingTest::typing_is_never_read() {
    auto test = open_window();
    MainWindow& w = *test->window;
    QVERIFY(activate(w));
    // Typed text keeps the space between its digits, which a paste such as "12 345" loses.
    QTest::keyClicks(w.formula.editor, QStringLiteral(" 1 234,56 %)"));
    QCOMPARE(formula_box_text(w.formula), QStringLiteral(" 1 234,56 %)"));
}

// Characters are counted, not UTF-16 units: each bold digit is one.
void PasteAndReadingTest::a_long_paste_is_told_up_to_a_thousand_characters() {
    auto test = open_window();
    MainWindow& w = *test->window;
    QVERIFY(activate(w));
    auto heard = record_announcements(w);
    // This digit lies beyond U+FFFF and takes two UTF-16 units, so 1200 of them are 2400 units. A
    // limit counted in units would cut the announcement after 500 digits instead of 1000.
    const QString digit = QStringLiteral("\U0001D7CF");
    paste_by_keys(w.formula.editor, digit.repeated(1200), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(formula_box_text(w.formula), digit.repeated(1200));
    QCOMPARE(*heard, QStringList{QStringLiteral("Collé : ") + digit.repeated(1000) + u'…'});
}

void PasteAndReadingTest::ctrl_z_takes_a_paste_back_in_one_step_data() {
    add_ways_of_pasting();
}

void PasteAndReadingTest::ctrl_z_takes_a_paste_back_in_one_step() {
    QFETCH(Paste, paste);
    auto test = open_window();
    MainWindow& w = *test->window;
    QVERIFY(activate(w));
    // Typed key by key so that the undo history already holds something: one Ctrl+Z must remove
    // the paste and stop there.
    QTest::keyClicks(w.formula.editor, QStringLiteral("2*+1"));
    put_cursor(w, 2);

    // Pasted between "*" and "+": the minus sign U+2212 becomes a plain hyphen, the grouping dot
    // goes and the comma stays.
    QVERIFY(paste(w.formula.editor, QStringLiteral("−1.234,5")));
    QCOMPARE(formula_box_text(w.formula), QStringLiteral("2*-1234,5+1"));
    QTest::keyClick(w.formula.editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(formula_box_text(w.formula), QStringLiteral("2*+1"));
}

void PasteAndReadingTest::a_paste_replaces_the_selection() {
    auto test = open_window();
    MainWindow& w = *test->window;
    QVERIFY(activate(w));
    QTest::keyClicks(w.formula.editor, QStringLiteral("2*x+1"));
    QTextCursor cursor = w.formula.editor->textCursor();
    cursor.setPosition(2);
    // KeepAnchor leaves the anchor at 2, so the selection is the single character x.
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    // textCursor() returns a copy, so the selection reaches the box through this call.
    w.formula.editor->setTextCursor(cursor);
    paste_by_keys(w.formula.editor, QStringLiteral("12 345"), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(formula_box_text(w.formula), QStringLiteral("2*12345+1"));
}

void PasteAndReadingTest::the_reading_is_shown_and_told_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("typed_after");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("evaluated_again");
    // 20% reads as 0.2 by itself, not as a share of the 100 before it, hence 100.2 and not 120.
    QTest::newRow("percentage") << QStringLiteral("100+20%") << QString()
                                << QStringLiteral("Lecture : 100+0.2")
                                << QStringLiteral("Résultat : 100.2");
    QTest::newRow("variable") << QStringLiteral("100*(1+TxTVA_TN)") << QString()
                              << QStringLiteral("Lecture : 100*(1+0.2)")
                              << QStringLiteral("Résultat : 120.0");
    // The call is replaced by its value, 100*(1+0.2) = 120.0, and ^ is shown as **.
    QTest::newRow("call") << QStringLiteral("Calcul_TTC[100;20%]^2") << QString()
                          << QStringLiteral("Lecture : 120.0**2")
                          << QStringLiteral("Résultat : 14 400.0");
    // The reading exists although the computation fails. Position 5 counts from zero in "0.07 2",
    // not in the typed "7% 2".
    QTest::newRow("failure of the computation")
        << QStringLiteral("7% 2") << QString() << QStringLiteral("Lecture : 0.07 2")
        << QStringLiteral("Erreur : syntaxe invalide : « 2 » inattendu à la position 5");
    QTest::newRow("stopped by the checks")
        << QStringLiteral("(1+2") << QString()
        << QStringLiteral("Aucune lecture : l'évaluation s'est arrêtée avant le calcul.")
        << QStringLiteral("Erreur : Problème de parenthèses ou syntaxe");
    // The text typed after the evaluation makes its reading out of date. Evaluating again gives
    // 100+0.2*2 = 100.4.
    QTest::newRow("formula changed since")
        << QStringLiteral("100+20%") << QStringLiteral("*2")
        << QStringLiteral("Aucune lecture : évaluez d'abord cette formule (Ctrl+Entrée).")
        << QStringLiteral("Résultat : 100.4");
}

// Ctrl+L shows how the last evaluation read the formula and tells it, copy and M1 to M5
// disabled as after a failure; Ctrl+Enter shows the result again.
void PasteAndReadingTest::the_reading_is_shown_and_told() {
    QFETCH(QString, formula);
    QFETCH(QString, typed_after);
    QFETCH(QString, shown);
    QFETCH(QString, evaluated_again);
    auto test = open_window([](const QDir& dir) {
        write_file(dir, QStringLiteral("VARIABLES.TXT"),
                   "TxTVA_TN=20%\nCalcul_TTC[Base;Taux]=Base*(1+Taux)\n");
    });
    MainWindow& w = *test->window;
    QVERIFY(activate(w));
    // Leaves an earlier reading behind, so the row stopped by the checks would fail if Ctrl+L
    // still showed that of 1+1.
    evaluate(w, QStringLiteral("1+1"));
    evaluate(w, formula);
    QTest::keyClicks(w.formula.editor, typed_after);
    auto heard = record_announcements(w);

    QTest::keyClick(w.formula.editor, Qt::Key_L, Qt::ControlModifier);

    QCOMPARE(result_text(w), shown);
    // Plain even in the rows whose evaluation ended in an error.
    QCOMPARE(w.result.line.colour, Colour::plain_text);
    QCOMPARE(*heard, QStringList{shown});
    QVERIFY(!w.result.copy->isEnabled());
    QVERIFY(!any_save_enabled(w));
    QCOMPARE(formula_box_text(w.formula), formula + typed_after);

    QTest::keyClick(w.formula.editor, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(result_text(w), evaluated_again);
}

// Widgets, the clipboard and key events need the QApplication that this macro creates.
QTEST_MAIN(PasteAndReadingTest)
#include "paste_and_reading_test.moc"
