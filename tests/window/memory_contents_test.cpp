/*
 * Checks the entries built for the save menu and the recall menu from one MemoryContents value.
 * The helpers split a list of entries into texts and enabled flags, so that a test compares all
 * five slots at once and a failure shows which slot differs. No application object is needed,
 * since plain values go in and come out.
 */
#include "window/memory_contents.h"

#include <QTest>

using namespace velmora;

class MemoryContentsTest : public QObject {
    Q_OBJECT

  private slots:
    void menus_list_each_slot_with_its_value();
    void a_menu_with_nothing_to_choose_has_no_entry();
};

namespace {

QStringList texts(const std::vector<MemoryMenuEntry>& entries) {
    QStringList list;
    for (const MemoryMenuEntry& entry : entries) list.append(entry.text);
    return list;
}

QList<bool> states(const std::vector<MemoryMenuEntry>& entries) {
    QList<bool> list;
    for (const MemoryMenuEntry& entry : entries) list.append(entry.enabled);
    return list;
}

}  // namespace

void MemoryContentsTest::menus_list_each_slot_with_its_value() {
    const MemoryContents contents{
        .values = {std::nullopt, QStringLiteral("7"), std::nullopt, QStringLiteral("-2.5"),
                   std::nullopt},
        .result_to_save = true,
    };
    const auto save = save_menu_entries(contents);
    QCOMPARE(texts(save),
             (QStringList{"M1 : (Vide)", "M2 : 7", "M3 : (Vide)", "M4 : -2.5", "M5 : (Vide)"}));
    // A filled slot can be chosen as well as an empty one.
    QCOMPARE(states(save), QList<bool>(5, true));
    const auto recall = recall_menu_entries(contents);
    QCOMPARE(texts(recall), (QStringList{"RM1 : (Vide)", "RM2 : 7", "RM3 : (Vide)", "RM4 : -2.5",
                                         "RM5 : (Vide)"}));
    // Recalling needs a value, so just slots 2 and 4 are enabled.
    QCOMPARE(states(recall), (QList<bool>{false, true, false, true, false}));
}

void MemoryContentsTest::a_menu_with_nothing_to_choose_has_no_entry() {
    const MemoryContents filled_without_result{.values = {QStringLiteral("1")}};
    QVERIFY(save_menu_entries(filled_without_result).empty());
    // One value is enough for all five slots to be listed, the empty ones included.
    QCOMPARE(recall_menu_entries(filled_without_result).size(), std::size_t{5});
    const MemoryContents empty_with_result{.values = {}, .result_to_save = true};
    QVERIFY(recall_menu_entries(empty_with_result).empty());
    QCOMPARE(save_menu_entries(empty_with_result).size(), std::size_t{5});
}

QTEST_APPLESS_MAIN(MemoryContentsTest)
#include "memory_contents_test.moc"
