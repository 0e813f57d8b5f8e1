/*
 * Checks how a picker list chooses the entry it shows when its entries are replaced, and how the
 * variable and function lists are filled together from the text of the two files. Everything is
 * passed as plain values, so no window or application object takes part.
 */
#include "window/picker_lists.h"

#include <QTest>

using namespace velmora;

class PickerListsTest : public QObject {
    Q_OBJECT

  private slots:
    void replaced_entries_show_data();
    void replaced_entries_show();
    void both_lists_come_from_one_reading();
};

// Lets the enumeration be a column of test data.
Q_DECLARE_METATYPE(velmora::Shown)

void PickerListsTest::replaced_entries_show_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<Shown>("shown_after");
    QTest::addColumn<QString>("shown");
    // Before each row the list holds A, B, C and shows B.
    QTest::newRow("refilled, first entry") << QStringList{"C", "B"} << Shown::first_entry << "C";
    // B moves from second to last place and is still the one shown: it is followed by its text,
    // not its position.
    QTest::newRow("followed, entry kept") << QStringList{"C", "B"} << Shown::same_entry << "B";
    QTest::newRow("followed, entry gone") << QStringList{"D", "E"} << Shown::same_entry << "D";
    // With no first entry to take, the old text stays although the list no longer holds it.
    QTest::newRow("emptied, still showing it") << QStringList{} << Shown::first_entry << "B";
}

void PickerListsTest::replaced_entries_show() {
    QFETCH(QStringList, entries);
    QFETCH(Shown, shown_after);
    QFETCH(QString, shown);
    PickerList list{.entries = {"A", "B", "C"}, .shown = "B"};
    replace_entries(list, entries, shown_after);
    QCOMPARE(list.entries, entries);
    QCOMPARE(list.shown, shown);
}

void PickerListsTest::both_lists_come_from_one_reading() {
    const DefinitionsSources sources{.definitions_file = "A=1\nF[x]=x\nB=2\n",
                                     .memory_file = "4\n\nnot a number\n5\n"};
    PickerLists lists;
    fill_picker_lists(lists, sources, Shown::first_entry);
    // Each RM number is the line's place in the memory file: the blank second line and the
    // unreadable third give no entry, yet 5 remains RM4.
    QCOMPARE(lists.variables.entries, (QStringList{"A", "B", "RM1", "RM4"}));
    QCOMPARE(lists.variables.shown, QStringLiteral("A"));
    QCOMPARE(lists.functions.entries.first(), QStringLiteral("F[x]"));
    // A function the file does not define is listed too, after F[x].
    QVERIFY(lists.functions.entries.contains(QStringLiteral("ABS[nombre]")));
    QCOMPARE(lists.functions.shown, QStringLiteral("F[x]"));
    QCOMPARE(lists.sources, sources);
}

QTEST_APPLESS_MAIN(PickerListsTest)
#include "picker_lists_test.moc"
