/*
 * Drives the memory buttons of a main window and checks them against MEMOIRE.TXT, which holds one
 * line per slot. Each test opens its own window, in some cases after a callback has written a
 * starting file, then evaluates, clicks and compares labels, button states, the variable picker
 * and the file. What is saved is the full value of the result, not the rounded text on display.
 * Slot indexes count from 0 but picker names from 1, so index 2 appears as RM3.
 */
#include "window_fixture.h"

using namespace velmora;
using namespace velmora::test_support;

class MemoryTest : public QObject {
    Q_OBJECT

  private slots:
    void save_recall_and_clear();
    void saving_keeps_the_full_value_and_other_lines();
    void nothing_is_saved_before_a_result();
    void a_key_press_prevents_saving_but_clearing_the_formula_does_not();
    void recall_of_a_line_emptied_meanwhile_inserts_nothing();
    void long_slot_texts_are_cut_at_the_label_edge();
    void an_emptied_picker_keeps_showing_its_entry();
};

void MemoryTest::save_recall_and_clear() {
    auto test = open_window();
    MainWindow& w = *test->window;
    evaluate(w, QStringLiteral("100*1,2"));
    QCOMPARE(result_text(w), QStringLiteral("Résultat : 120.0"));
    click(w.memory.save_buttons[2]);
    // Saving index 2 leaves two empty lines before the value and two after it. The replace makes
    // the comparison independent of the platform's line endings.
    QCOMPARE(read_file(test->dir(), QStringLiteral("MEMOIRE.TXT")).replace("\r\n", "\n"),
             QByteArray("\n\n120.0\n\n\n"));
    QVERIFY(w.memory.recall_buttons[2]->isEnabled());
    QVERIFY(!w.memory.recall_buttons[1]->isEnabled());
    QCOMPARE(w.memory.slot_labels[2]->text(), QStringLiteral("120.0"));
    QCOMPARE(entries(w.pickers.variables), QStringList{QStringLiteral("RM3")});
    QCOMPARE(result_text(w), QStringLiteral("Résultat : 120.0"));

    set_formula(w, QStringLiteral("2*"));
    click(w.memory.recall_buttons[2]);
    QCOMPARE(w.formula.editor->toPlainText(), QStringLiteral("2*120.0"));
    // Recall changes the formula, so the old result line goes, while the copy button keeps the
    // state the evaluation gave it.
    QVERIFY(result_text(w).isEmpty());
    QVERIFY(w.result.copy->isEnabled());
    // The recalled text has a decimal point where the first formula had a comma; both are read as
    // numbers, giving 2 * 120.0 = 240.0.
    click(w.formula_buttons.evaluate);
    QCOMPARE(result_text(w), QStringLiteral("Résultat : 240.0"));

    click(w.memory.clear);
    QCOMPARE(read_file(test->dir(), QStringLiteral("MEMOIRE.TXT")).replace("\r\n", "\n"),
             QByteArray("\n\n\n\n\n"));
    for (int slot = 0; slot < memory_buttons_count; ++slot) {
        QVERIFY(!w.memory.recall_buttons[slot]->isEnabled());
        QCOMPARE(w.memory.slot_labels[slot]->text(), QStringLiteral("(Vide)"));
    }
    // Clearing does not refill the pickers.
    QCOMPARE(entries(w.pickers.variables), QStringList{QStringLiteral("RM3")});
}

void MemoryTest::saving_keeps_the_full_value_and_other_lines() {
    auto test = open_window([](const QDir& dir) {
        write_file(dir, QStringLiteral("MEMOIRE.TXT"), "0.3333333333333333\n\n\n\n7\n");
    });
    MainWindow& w = *test->window;
    evaluate(w, QStringLiteral("1/3"));
    click(w.memory.save_buttons[1]);
    // With the options at their starting state the result line would round this to 0.33, but the
    // slot gets all the digits.
    QCOMPARE(w.memory.slot_labels[1]->text(), QStringLiteral("0.3333333333333333"));
    evaluate(w, QStringLiteral("2+3"));
    click(w.memory.save_buttons[0]);
    QCOMPARE(read_file(test->dir(), QStringLiteral("MEMOIRE.TXT")).replace("\r\n", "\n"),
             QByteArray("5\n0.3333333333333333\n\n\n7\n"));
    QCOMPARE(w.memory.slot_labels[0]->text(), QStringLiteral("5"));
    QCOMPARE(entries(w.pickers.variables),
             (QStringList{QStringLiteral("RM1"), QStringLiteral("RM2"), QStringLiteral("RM5")}));
}

void MemoryTest::nothing_is_saved_before_a_result() {
    auto test = open_window();
    MainWindow& w = *test->window;
    click(w.memory.save_buttons[0]);  // disabled at start
    // The unclosed bracket makes the evaluation fail, so there is still no valid result and the
    // second click must save nothing either.
    evaluate(w, QStringLiteral("(1"));
    click(w.memory.save_buttons[0]);
    QCOMPARE(read_file(test->dir(), QStringLiteral("MEMOIRE.TXT")), QByteArray());
    QVERIFY(!w.memory.recall_buttons[0]->isEnabled());
}

void MemoryTest::a_key_press_prevents_saving_but_clearing_the_formula_does_not() {
    auto test = open_window();
    MainWindow& w = *test->window;
    evaluate(w, QStringLiteral("6*7"));
    click(w.formula_buttons.clear);
    // Emptying the formula leaves the result 42 available for saving.
    QVERIFY(w.memory.save_buttons[3]->isEnabled());
    click(w.memory.save_buttons[3]);
    QCOMPARE(w.memory.slot_labels[3]->text(), QStringLiteral("42"));
    evaluate(w, QStringLiteral("1+1"));
    // Home only moves the cursor and alters no text, yet it is enough to block saving: without
    // that, slot index 4 would receive 2.
    QTest::keyClick(w.formula.editor, Qt::Key_Home);
    click(w.memory.save_buttons[4]);
    QCOMPARE(w.memory.slot_labels[4]->text(), QStringLiteral("(Vide)"));
}

void MemoryTest::recall_of_a_line_emptied_meanwhile_inserts_nothing() {
    auto test = open_window(
        [](const QDir& dir) { write_file(dir, QStringLiteral("MEMOIRE.TXT"), "12\n"); });
    MainWindow& w = *test->window;
    QVERIFY(w.memory.recall_buttons[0]->isEnabled());
    evaluate(w, QStringLiteral("1+1"));
    // The file changes behind the window's back, after the button was enabled from the 12. As the
    // formula stays x, recall goes by the file at the time of the click, not by the value read at
    // the start.
    write_file(test->dir(), QStringLiteral("MEMOIRE.TXT"), "\n");
    set_formula(w, QStringLiteral("x"));
    click(w.memory.recall_buttons[0]);
    QCOMPARE(w.formula.editor->toPlainText(), QStringLiteral("x"));
    QVERIFY(result_text(w).isEmpty());
}

void MemoryTest::long_slot_texts_are_cut_at_the_label_edge() {
    auto test = open_window([](const QDir& dir) {
        write_file(dir, QStringLiteral("MEMOIRE.TXT"),
                   "123456789012345678901234567890\n<b>7</b>\n");
    });
    MainWindow& w = *test->window;
    QLabel* label = w.memory.slot_labels[0];
    QCOMPARE(label->text(), QStringLiteral("123456789012345678901234567890"));
    // The width is measured in the label's own font, so the check holds whatever font the platform
    // picks. Thirty digits cannot fit in ten columns.
    const int ten_columns = 10 * label->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    QCOMPARE(label->width(), ten_columns);
    QVERIFY(label->alignment().testFlag(Qt::AlignLeft));
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) > label->width());
    QCOMPARE(w.memory.slot_labels[1]->textFormat(), Qt::PlainText);  // slot texts are never markup
    // The cut value shows whole as the label's tooltip; a value that fits needs none.
    QCOMPARE(label->toolTip(), QStringLiteral("123456789012345678901234567890"));
    QVERIFY(w.memory.slot_labels[1]->toolTip().isEmpty());
    QVERIFY(w.memory.slot_labels[2]->toolTip().isEmpty());
    // Clearing takes the tooltip away; a long value saved later has one again.
    click(w.memory.clear);
    QVERIFY(label->toolTip().isEmpty());
    evaluate(w, QStringLiteral("1/3"));
    click(w.memory.save_buttons[1]);
    // This label had no tooltip for its earlier, shorter text; the 18 characters of the new value
    // exceed ten columns, so saving has to decide on the tooltip anew.
    QCOMPARE(w.memory.slot_labels[1]->toolTip(), QStringLiteral("0.3333333333333333"));
}

void MemoryTest::an_emptied_picker_keeps_showing_its_entry() {
    auto test = open_window(
        [](const QDir& dir) { write_file(dir, QStringLiteral("MEMOIRE.TXT"), "\n7\n"); });
    MainWindow& w = *test->window;
    QCOMPARE(entries(w.pickers.variables), QStringList{QStringLiteral("RM2")});
    click(w.memory.clear);
    click(w.edit_button);  // refills both pickers; the template defines variables
    // RM2 is gone because the refill finds its slot empty.
    QCOMPARE(entries(w.pickers.variables),
             (QStringList{QStringLiteral("TxTVA_TN"), QStringLiteral("TxTVA_TR")}));
    // Stands in for the user's edit of the file. The local QFile is closed, and so flushed, when
    // the callback returns, so the new text is on disk before the pickers are filled again.
    test->while_editing = [](const QString& file) {
        QFile edited(file);
        QVERIFY(edited.open(QIODevice::WriteOnly | QIODevice::Truncate));
        edited.write("F[x]=x\n");
    };
    click(w.edit_button);
    // Only a function is defined now, so the variable picker has no entries. Its placeholder shows
    // the name that was current before, so it looks unchanged although nothing can be chosen.
    QCOMPARE(w.pickers.variables->count(), 0);
    QCOMPARE(w.pickers.variables->placeholderText(), QStringLiteral("TxTVA_TN"));
    QCOMPARE(w.pickers.functions->currentText(), QStringLiteral("F[x]"));
}

// The .moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(MemoryTest)
#include "memory_test.moc"
