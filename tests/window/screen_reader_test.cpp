#include "tests/platform_expectations.h"
#include "window/announce.h"
#include "window/event_hook.h"
#include "window/focus_frame.h"
#include "window/mark_description.h"
#include "window/memory_menus.h"
#include "window/program_colours.h"
#include "window/system_theme.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QStyleFactory>
#include <QTimer>

#include <optional>

using namespace velmora;
using namespace velmora::test_support;

using Action = std::function<void(TestWindow&)>;
// The data tables keep actions and mark lists in columns, which Qt Test stores by meta-type. The
// macro has to stand outside any namespace and before the first addColumn or QFETCH of the type.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(std::vector<velmora::ErrorMark>)

class ScreenReaderTest : public QObject {
    Q_OBJECT

  private slots:
    void each_action_is_told_once_data();
    void each_action_is_told_once();
    void typing_is_told_nothing_but_results();
    void marks_are_described_data();
    void marks_are_described();
    void memory_menu_keys_data();
    void memory_menu_keys();
    void ctrl_m_saves_into_the_chosen_slot_data();
    void ctrl_m_saves_into_the_chosen_slot();
    void ctrl_m_is_there_exactly_with_m1_to_m5();
    void escape_closes_a_memory_menu_changing_nothing();
    void ctrl_r_inserts_a_filled_slot();
    void memory_menus_are_menus_of_the_window_data();
    void memory_menus_are_menus_of_the_window();
    void a_disabled_slot_is_reached_and_heard_with_its_state();
    void recall_buttons_describe_their_slot();
    void the_box_has_the_keyboard_before_its_text_changes_data();
    void the_box_has_the_keyboard_before_its_text_changes();
    void an_insertion_is_heard_once_in_the_returning_box_data();
    void an_insertion_is_heard_once_in_the_returning_box();
    void a_reused_formula_is_heard_once_in_the_returning_box_data();
    void a_reused_formula_is_heard_once_in_the_returning_box();
    void a_recalled_formula_is_heard_once_data();
    void a_recalled_formula_is_heard_once();
    void ctrl_c_with_nothing_to_copy_says_so();
    void pickers_are_named_by_their_label_and_valued_by_their_entry();
    void the_box_menu_opens_from_the_keyboard_data();
    void the_box_menu_opens_from_the_keyboard();
    void a_key_handed_back_by_a_screen_reader_inserts_once();
    void the_platform_announcement_keeps_the_focus();
    void the_focus_frame_stands_out_data();
    void the_focus_frame_stands_out();
    void the_focused_text_controls_are_framed();
};

namespace {

// Null when no popup is open, and also when the popup is not a menu, such as a combo box's list.
QMenu* open_menu() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Ctrl+`chord` pressed in the formula box of `window`, made active: the memory menu that
// opened, or null.
QMenu* open_memory_menu(MainWindow& window, Qt::Key chord) {
    if (!activate(window)) return nullptr;
    QTest::keyClick(window.formula.editor, chord, Qt::ControlModifier);
    return open_menu();
}

QStringList entry_texts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions()) texts.append(action->text());
    return texts;
}

QList<bool> entry_states(const QMenu* menu) {
    QList<bool> states;
    for (const QAction* action : menu->actions()) states.append(action->isEnabled());
    return states;
}

// The names of the notifications shown under `object`, as screen readers find them.
void collect_notifications(QAccessibleInterface* node, QStringList& names) {
    // Depth first: a node's own name comes before those of its children, which are visited even
    // below an invisible node. An expected list has to follow this tree order.
    if (node->role() == QAccessible::Notification && !node->state().invisible)
        names.append(node->text(QAccessible::Name));
    for (int i = 0; i < node->childCount(); ++i) collect_notifications(node->child(i), names);
}

QStringList shown_notifications(QObject* object) {
    QStringList names;
    collect_notifications(QAccessible::queryAccessibleInterface(object), names);
    return names;
}

// A window over a memory file holding 7 in slot 2, "1234,5*2" evaluated.
std::unique_ptr<TestWindow> window_with_a_result() {
    // Lines of the file are slots: the empty first line leaves slot 1 empty, 7 lands in slot 2,
    // and slots 3 to 5 have no line at all.
    auto test = open_window(
        [](const QDir& dir) { write_file(dir, QStringLiteral("MEMOIRE.TXT"), "\n7\n"); });
    evaluate(*test->window, QStringLiteral("1234,5*2"));
    return test;
}

}  // namespace

void ScreenReaderTest::each_action_is_told_once_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<QStringList>("told");
    QTest::newRow("syntax error")
        << Action([](TestWindow& t) { evaluate(*t.window, QStringLiteral("2+*3")); })
        << QStringList{
               QStringLiteral("Erreur : syntaxe invalide : « * » inattendu à la position 2")};
    QTest::newRow("marked error")
        << Action([](TestWindow& t) { evaluate(*t.window, QStringLiteral("(1+2")); })
        << QStringList{QStringLiteral(
               "Erreur : Problème de parenthèses ou syntaxe. Marque sur « ( », caractère 1.")};
    QTest::newRow("empty formula") << Action([](TestWindow& t) { evaluate(*t.window, QString()); })
                                   << QStringList{QStringLiteral("Formule non renseignée")};
    QTest::newRow("reuse of an empty box") << Action([](TestWindow& t) {
        set_formula(*t.window, QStringLiteral("  "));
        click(t.window->formula_buttons.reuse);
    }) << QStringList{QStringLiteral("Formule non renseignée")};
    QTest::newRow("copy") << Action([](TestWindow& t) { click(t.window->result.copy); })
                          << QStringList{QStringLiteral("Copié : 2469,0")};
    QTest::newRow("separator untoggled")
        << Action([](TestWindow& t) { click(t.window->options.thousand_separator); })
        << QStringList{QStringLiteral("Résultat : 2469.00")};
    QTest::newRow("save") << Action([](TestWindow& t) { click(t.window->memory.save_buttons[2]); })
                          << QStringList{QStringLiteral("Mémoire 3 : 2469.0")};
    QTest::newRow("clear memory") << Action([](TestWindow& t) { click(t.window->memory.clear); })
                                  << QStringList{QStringLiteral("Mémoires effacées")};
    QTest::newRow("clear log") << Action([](TestWindow& t) { click(t.window->log.clear); })
                               << QStringList{QStringLiteral("Journal effacé")};
    QTest::newRow("no log yet") << Action([](TestWindow& t) {
        QFile::remove(t.dir().filePath(QStringLiteral("JOURNALISATION.TXT")));
        click(t.window->log.view);
    }) << QStringList{QStringLiteral("Aucun calcul n'a encore été journalisé.")};
    QTest::newRow("editor refused") << Action([](TestWindow& t) {
        t.desktop->editor_starts = false;
        click(t.window->edit_button);
    }) << QStringList{QStringLiteral("L'éditeur de texte n'a pas pu être lancé.")};
    QTest::newRow("browser refused") << Action([](TestWindow& t) {
        t.desktop->browser_opens = false;
        QTest::mouseClick(t.window->link, Qt::LeftButton);
    }) << QStringList{QStringLiteral("Le navigateur n'a pas pu être ouvert.")};
    QTest::newRow("recall, heard in the box instead")
        << Action([](TestWindow& t) { click(t.window->memory.recall_buttons[1]); })
        << QStringList{};
    QTest::newRow("RAZ formule, heard in the box instead")
        << Action([](TestWindow& t) { click(t.window->formula_buttons.clear); }) << QStringList{};
    QTest::newRow("Escape, the keyboard still in the box") << Action([](TestWindow& t) {
        QVERIFY(activate(*t.window));
        QTest::keyClick(t.window->formula.editor, Qt::Key_Escape);
    }) << QStringList{QStringLiteral("Formule effacée")};
    QTest::newRow("Escape undone") << Action([](TestWindow& t) {
        QVERIFY(activate(*t.window));
        QTest::keyClick(t.window->formula.editor, Qt::Key_Escape);
        QTest::keySequence(t.window->formula.editor, QKeySequence::Undo);
    }) << QStringList{QStringLiteral("Formule effacée"), QStringLiteral("1234,5*2")};
}

// After "1234,5*2" is evaluated, each action tells exactly its own text.
void ScreenReaderTest::each_action_is_told_once() {
    QFETCH(Action, action);
    QFETCH(QStringList, told);
    auto test = open_window(
        [](const QDir& dir) { write_file(dir, QStringLiteral("MEMOIRE.TXT"), "\n7\n"); });
    auto heard = record_announcements(*test->window);
    evaluate(*test->window, QStringLiteral("1234,5*2"));
    QCOMPARE(heard->takeFirst(), QStringLiteral("Résultat : 2 469.0"));

    action(*test);
    // A check inside the action returns from the action only.
    if (QTest::currentTestFailed()) return;

    QCOMPARE(*heard, told);
}

// Keys typed in the box, the result line emptied by them included, are not talked over;
// Ctrl+Enter's result is.
void ScreenReaderTest::typing_is_told_nothing_but_results() {
    auto test = window_with_a_result();
    MainWindow& w = *test->window;
    QVERIFY(activate(w));
    auto heard = record_announcements(w);
    QTest::keyClicks(w.formula.editor, QStringLiteral("+1"));
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Backspace, Qt::Key_End, Qt::Key_Return})
        QTest::keyClick(w.formula.editor, key);
    QCOMPARE(*heard, QStringList{});
    // Ctrl+Z is told the formula it brings back, which no screen reader reads by itself.
    QTest::keySequence(w.formula.editor, QKeySequence::Undo);
    QCOMPARE(*heard, QStringList{w.formula.editor->toPlainText()});
    heard->clear();
    QTest::keyClick(w.formula.editor, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(heard->size(), 1);
    QVERIFY2(heard->front().startsWith(QStringLiteral("Résultat : ")), qPrintable(heard->front()));
}

// A mark is a half-open range counted from 0, while the sentence counts characters from 1 and
// includes both ends: {2, 4} becomes 3 à 4. A range of one character gets a single number.
void ScreenReaderTest::marks_are_described_data() {
    QTest::addColumn<QString>("first_line");
    QTest::addColumn<std::vector<ErrorMark>>("marks");
    QTest::addColumn<QString>("described");
    QTest::newRow("one character") << QStringLiteral("2+*3") << std::vector<ErrorMark>{{2, 3}}
                                   << QStringLiteral("Marque sur « * », caractère 3.");
    QTest::newRow("a run and a blank")
        << QStringLiteral("a (b") << std::vector<ErrorMark>{{1, 2}, {2, 4}}
        << QStringLiteral("Marques sur une espace, caractère 2 ; « (b », caractères 3 à 4.");
    // The emoji takes two UTF-16 units but counts as one character, so the parenthesis is at 1 in
    // the marks and at 2 in the QString. Cutting the line by QString index would quote half of the
    // emoji.
    QTest::newRow("characters beyond one UTF-16 unit")
        << QStringLiteral("😀(1") << std::vector<ErrorMark>{{1, 2}}
        << QStringLiteral("Marque sur « ( », caractère 2.");
    // The quoted text contains %2, which QString::arg would take for a place marker if the text
    // were put in before the numbers.
    QTest::newRow("a percent sign stays as typed")
        << QStringLiteral("5%2)") << std::vector<ErrorMark>{{0, 3}}
        << QStringLiteral("Marque sur « 5%2 », caractères 1 à 3.");
    // The line has two characters: {1, 9} is cut to {1, 2} and {5, 6} falls away. The wording
    // stays singular, as one mark is left.
    QTest::newRow("cut at the line's end")
        << QStringLiteral("(1") << std::vector<ErrorMark>{{1, 9}, {5, 6}}
        << QStringLiteral("Marque sur « 1 », caractère 2.");
    QTest::newRow("wholly past the end")
        << QStringLiteral("(1") << std::vector<ErrorMark>{{4, 5}} << QString();
}

void ScreenReaderTest::marks_are_described() {
    QFETCH(QString, first_line);
    QFETCH(std::vector<ErrorMark>, marks);
    QFETCH(QString, described);
    QCOMPARE(describe_error_marks(first_line, marks), described);
}

// Slots run from 1 to 5, which leaves 0 free to stand for a key that chooses nothing. The AZERTY
// characters are what the keys of digits 1 to 5 give there without Shift.
void ScreenReaderTest::memory_menu_keys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("slot");  // 0: none
    QTest::newRow("1") << int(Qt::Key_1) << 0 << 1;
    QTest::newRow("keypad 3") << int(Qt::Key_3) << int(Qt::KeypadModifier) << 3;
    QTest::newRow("shifted 5, AZERTY") << int(Qt::Key_5) << int(Qt::ShiftModifier) << 5;
    QTest::newRow("&, AZERTY 1") << int(Qt::Key_Ampersand) << 0 << 1;
    QTest::newRow("é, AZERTY 2") << int(Qt::Key_Eacute) << 0 << 2;
    QTest::newRow("\", AZERTY 3") << int(Qt::Key_QuoteDbl) << 0 << 3;
    QTest::newRow("', AZERTY 4") << int(Qt::Key_Apostrophe) << 0 << 4;
    QTest::newRow("(, AZERTY 5") << int(Qt::Key_ParenLeft) << 0 << 5;
    QTest::newRow("6") << int(Qt::Key_6) << 0 << 0;
    QTest::newRow("Ctrl+1") << int(Qt::Key_1) << int(Qt::ControlModifier) << 0;
}

void ScreenReaderTest::memory_menu_keys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, slot);
    const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(slot_for_key(event).value_or(0), slot);
}

void ScreenReaderTest::ctrl_m_saves_into_the_chosen_slot_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("slot");
    QTest::newRow("digit") << QList<int>{Qt::Key_1} << 1;
    QTest::newRow("AZERTY digit row") << QList<int>{Qt::Key_Apostrophe} << 4;
    QTest::newRow("arrows and Enter")
        << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return} << 2;
}

// The menu names every slot with its content; the choice saves as Mn does, and the result
// line stays.
void ScreenReaderTest::ctrl_m_saves_into_the_chosen_slot() {
    QFETCH(QList<int>, keys);
    QFETCH(int, slot);
    auto test = window_with_a_result();
    MainWindow& w = *test->window;
    QVERIFY(activate(w));
    auto heard = record_announcements(w);
    QTest::keyClick(w.formula.editor, Qt::Key_M, Qt::ControlModifier);
    QMenu* menu = open_menu();
    QVERIFY(menu != nullptr);
    QCOMPARE(menu->accessibleName(), QStringLiteral("Enregistrer le résultat dans la mémoire"));
    QCOMPARE(entry_texts(menu),
             (QStringList{"M1 : (Vide)", "M2 : 7", "M3 : (Vide)", "M4 : (Vide)", "M5 : (Vide)"}));
    QCOMPARE(result_text(w), QStringLiteral("Résultat : 2 469.0"));

    for (int key : keys) QTest::keyClick(menu, Qt::Key(key));

    QTRY_VERIFY(open_menu() == nullptr);
    QCOMPARE(w.memory.slot_labels[slot - 1]->text(), QStringLiteral("2469.0"));
    QCOMPARE(*heard, QStringList{QStringLiteral("Mémoire %1 : 2469.0").arg(slot)});
    QCOMPARE(result_text(w), QStringLiteral("Résultat : 2 469.0"));
    QVERIFY(w.result.copy->isEnabled());
    QCOMPARE(QApplication::focusWidget(), w.formula.editor);
}

// Without a result to save, as when M1 to M5 are disabled, no menu opens and the reason is told.
void ScreenReaderTest::ctrl_m_is_there_exactly_with_m1_to_m5() {
    auto test = window_with_a_result();
    MainWindow& w = *test->window;
    QVERIFY(activate(w));
    QTest::keyClick(w.formula.editor, Qt::Key_Left);  // a key disables M1 to M5
    QVERIFY(!w.memory.save_buttons[0]->isEnabled());
    auto heard = record_announcements(w);
    QTest::keyClick(w.formula.editor, Qt::Key_M, Qt::ControlModifier);
    QVERIFY(open_menu() == nullptr);
    QCOMPARE(*heard, QStringList{QStringLiteral("Aucun résultat à enregistrer")});

    auto empty = open_window();
    QVERIFY(activate(*empty->window));
    auto heard_empty = record_announcements(*empty->window);
    QTest::keyClick(empty->window->formula.editor, Qt::Key_R, Qt::ControlModifier);
    QVERIFY(open_menu() == nullptr);
    QCOMPARE(*heard_empty, QStringList{QStringLiteral("Aucune mémoire remplie")});
}

void ScreenReaderTest::escape_closes_a_memory_menu_changing_nothing() {
    auto test = window_with_a_result();
    MainWindow& w = *test->window;
    QVERIFY(activate(w));
    auto heard = record_announcements(w);
    const QByteArray memory = read_file(test->dir(), QStringLiteral("MEMOIRE.TXT"));
    for (Qt::Key chord : {Qt::Key_M, Qt::Key_R}) {
        QTest::keyClick(w.formula.editor, chord, Qt::ControlModifier);
        QVERIFY(open_menu() != nullptr);
        QTest::keyClick(open_menu(), Qt::Key_Escape);
        QTRY_VERIFY(open_menu() == nullptr);
    }
    QCOMPARE(read_file(test->dir(), QStringLiteral("MEMOIRE.TXT")), memory);
    QCOMPARE(w.formula.editor->toPlainText(), QStringLiteral("1234,5*2"));
    QCOMPARE(result_text(w), QStringLiteral("Résultat : 2 469.0"));
    QCOMPARE(*heard, QStringList{});
    QCOMPARE(QApplication::focusWidget(), w.formula.editor);
}

// Ctrl+R lists every slot, the empty ones disabled, and inserts as RMn does.
void ScreenReaderTest::ctrl_r_inserts_a_filled_slot() {
    auto test = window_with_a_result();
    MainWindow& w = *test->window;
    QMenu* menu = open_memory_menu(w, Qt::Key_R);
    QVERIFY(menu != nullptr);
    QCOMPARE(menu->accessibleName(), QStringLiteral("Insérer une mémoire"));
    QCOMPARE(entry_texts(menu), (QStringList{"RM1 : (Vide)", "RM2 : 7", "RM3 : (Vide)",
                                             "RM4 : (Vide)", "RM5 : (Vide)"}));
    QCOMPARE(entry_states(menu), (QList<bool>{false, true, false, false, false}));
    QTest::keyClick(menu, Qt::Key_1);  // an empty slot: nothing
    QCOMPARE(open_menu(), menu);
    QTest::keyClick(menu, Qt::Key_2);
    QTRY_VERIFY(open_menu() == nullptr);
    QCOMPARE(w.formula.editor->toPlainText(), QStringLiteral("1234,5*27"));
    QCOMPARE(result_text(w), QString());  // as RM2 does
}

void ScreenReaderTest::memory_menus_are_menus_of_the_window_data() {
    QTest::addColumn<int>("chord");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<bool>>("enabled");
    QTest::newRow("Ctrl+M") << int(Qt::Key_M)
                            << QStringLiteral("Enregistrer le résultat dans la mémoire")
                            << QList<bool>{true, true, true, true, true};
    QTest::newRow("Ctrl+R") << int(Qt::Key_R) << QStringLiteral("Insérer une mémoire")
                            << QList<bool>{false, true, false, false, false};
}

// The open menu is the window's child, where screen readers place it and read its name; it
// holds the keyboard until an arrow reaches an entry, and each entry is read with its state.
void ScreenReaderTest::memory_menus_are_menus_of_the_window() {
    QFETCH(int, chord);
    QFETCH(QString, name);
    QFETCH(QList<bool>, enabled);
    auto test = window_with_a_result();
    MainWindow& w = *test->window;
    QMenu* menu = open_memory_menu(w, Qt::Key(chord));
    QVERIFY(menu != nullptr);

    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(menu);
    QCOMPARE(read->role(), QAccessible::PopupMenu);
    QCOMPARE(read->text(QAccessible::Name), name);
    QVERIFY(read->state().focused);
    QAccessibleInterface* window = read->parent();
    QVERIFY(window != nullptr);
    QCOMPARE(window->object(), w.root.get());
    const int place = window->indexOfChild(read);
    QVERIFY(place >= 0);
    QCOMPARE(window->child(place)->object(), menu);

    QCOMPARE(read->childCount(), int(enabled.size()));
    for (int i = 0; i < read->childCount(); ++i) {
        QAccessibleInterface* entry = read->child(i);
        QCOMPARE(entry->role(), QAccessible::MenuItem);
        QCOMPARE(entry->text(QAccessible::Name), menu->actions().at(i)->text());
        QCOMPARE(entry->state().disabled, !enabled.at(i));
        QVERIFY(!entry->state().focused);
        QCOMPARE(entry->parent()->object(), menu);
        QCOMPARE(read->indexOfChild(entry), i);
    }

    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(open_menu() == nullptr);
    QCOMPARE(window->indexOfChild(read), -1);  // a closed menu is no longer in the window
}

// Down stops on an empty slot too, which is read disabled; Enter there changes nothing.
void ScreenReaderTest::a_disabled_slot_is_reached_and_heard_with_its_state() {
    auto test = window_with_a_result();
    MainWindow& w = *test->window;
    QMenu* menu = open_memory_menu(w, Qt::Key_R);
    QVERIFY(menu != nullptr);
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(menu);
    QVERIFY(read->focusChild() == nullptr);

    QTest::keyClick(menu, Qt::Key_Down);
    QAccessibleInterface* empty = read->focusChild();
    QVERIFY(empty != nullptr);
    QCOMPARE(empty->text(QAccessible::Name), QStringLiteral("RM1 : (Vide)"));
    QVERIFY(empty->state().focused);
    QVERIFY(empty->state().disabled);
    QVERIFY(!read->state().focused);
    QTest::keyClick(menu, Qt::Key_Return);
    QCOMPARE(open_menu(), menu);
    QCOMPARE(w.formula.editor->toPlainText(), QStringLiteral("1234,5*2"));

    QTest::keyClick(menu, Qt::Key_Down);
    QAccessibleInterface* filled = read->focusChild();
    QCOMPARE(filled->text(QAccessible::Name), QStringLiteral("RM2 : 7"));
    QVERIFY(!filled->state().disabled);
    QVERIFY(!empty->state().focused);
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_VERIFY(open_menu() == nullptr);
    QCOMPARE(w.formula.editor->toPlainText(), QStringLiteral("1234,5*27"));
}

void ScreenReaderTest::recall_buttons_describe_their_slot() {
    auto test = window_with_a_result();
    MainWindow& w = *test->window;
    QCOMPARE(w.memory.recall_buttons[1]->accessibleDescription(), QStringLiteral("Mémoire 2 : 7"));
    QCOMPARE(w.memory.recall_buttons[0]->accessibleDescription(),
             QStringLiteral("Mémoire 1 : (Vide)"));
    click(w.memory.save_buttons[0]);
    QCOMPARE(w.memory.recall_buttons[0]->accessibleDescription(),
             QStringLiteral("Mémoire 1 : 2469.0"));
    QVERIFY(w.memory.save_buttons[0]->toolTip().contains(QStringLiteral("Ctrl+M puis 1")));
    QVERIFY(w.memory.recall_buttons[0]->toolTip().contains(QStringLiteral("Ctrl+R puis 1")));
}

void ScreenReaderTest::the_box_has_the_keyboard_before_its_text_changes_data() {
    QTest::addColumn<Action>("action");
    QTest::newRow("clear the formula")
        << Action([](TestWindow& t) { click(t.window->formula_buttons.clear); });
}

// A screen reader hears the return to the box, then the new text: the box has the focus
// when its whole text is replaced.
void ScreenReaderTest::the_box_has_the_keyboard_before_its_text_changes() {
    QFETCH(Action, action);
    auto test = window_with_a_result();
    MainWindow& w = *test->window;
    QVERIFY(activate(w));
    w.options.logging->setFocus(Qt::TabFocusReason);
    QList<bool> focused_at_changes;
    QObject::connect(
        w.formula.editor->document(), &QTextDocument::contentsChanged, w.formula.editor,
        [&] { focused_at_changes.append(QApplication::focusWidget() == w.formula.editor); });
    action(*test);
    QVERIFY(!focused_at_changes.isEmpty());
    QCOMPARE(focused_at_changes, QList<bool>(focused_at_changes.size(), true));
}

namespace {

// What screen readers are told of the formula box, in order, as Qt tells it: "focus" when the
// box takes the keyboard (from another control, not back from a popup, which Qt tells nobody)
// or the box tells it itself, "text" when text goes in (Qt's text-inserted event follows the
// document's change), "caret" when its cursor moves (Qt's caret-moved event).
std::shared_ptr<QStringList> follow_the_box(FormulaBox& box) {
    auto told = std::make_shared<QStringList>();
    watch_events(box.editor, [told](QEvent& event) {
        if (event.type() == QEvent::FocusIn &&
            static_cast<QFocusEvent&>(event).reason() != Qt::PopupFocusReason)
            told->append(QStringLiteral("focus"));
    });
    box.tell_focus = [told] { told->append(QStringLiteral("focus")); };
    QObject::connect(box.editor->document(), &QTextDocument::contentsChange, box.editor,
                     [told](int, int, int added) {
                         if (added > 0) told->append(QStringLiteral("text"));
                     });
    QObject::connect(box.editor, &QPlainTextEdit::cursorPositionChanged, box.editor,
                     [told] { told->append(QStringLiteral("caret")); });
    return told;
}

}  // namespace

void ScreenReaderTest::an_insertion_is_heard_once_in_the_returning_box_data() {
    QTest::addColumn<Action>("insert");
    QTest::addColumn<QString>("inserted");
    QTest::newRow("function picker, by Enter") << Action([](TestWindow& t) {
        QComboBox* picker = t.window->pickers.functions;
        picker->setFocus(Qt::TabFocusReason);
        picker->showPopup();
        QTRY_VERIFY(picker->view()->isVisible());
        QTest::keyClick(picker->view(), Qt::Key_Return);
    }) << QStringLiteral("ABS[nombre]");
    QTest::newRow("Insérer le dernier résultat") << Action([](TestWindow& t) {
        t.window->formula_buttons.insert_result->setFocus(Qt::TabFocusReason);
        QTest::keyClick(t.window->formula_buttons.insert_result, Qt::Key_Space);
    }) << QStringLiteral("2469.0");
    QTest::newRow("RM2") << Action([](TestWindow& t) {
        t.window->memory.recall_buttons[1]->setFocus(Qt::TabFocusReason);
        QTest::keyClick(t.window->memory.recall_buttons[1], Qt::Key_Space);
    }) << QStringLiteral("7");
    QTest::newRow("Ctrl+R, then Enter") << Action([](TestWindow& t) {
        QTest::keyClick(t.window->formula.editor, Qt::Key_R, Qt::ControlModifier);
        QVERIFY(open_menu() != nullptr);
        // The menu opens with no entry chosen: Down reaches RM1, empty, then RM2.
        QTest::keyClick(open_menu(), Qt::Key_Down);
        QTest::keyClick(open_menu(), Qt::Key_Down);
        QTest::keyClick(open_menu(), Qt::Key_Return);
        QTRY_VERIFY(open_menu() == nullptr);
    }) << QStringLiteral("7");
}

// Screen readers read the box as it is when they come to it, some time after the program
// acted, and Orca takes any text entering the box it has the focus of just after Enter for a
// completion and says it again. So an insertion from another control reaches them before the
// box's return, which then reads the line with the text in it, and its cursor moves after the
// text only once the box is back (a cursor moving in the focused box before would have the
// reader take the box silently). Nothing more is told.
void ScreenReaderTest::an_insertion_is_heard_once_in_the_returning_box() {
    QFETCH(Action, insert);
    QFETCH(QString, inserted);
    auto test = window_with_a_result();
    MainWindow& w = *test->window;
    QVERIFY(activate(w));
    set_formula(w, QStringLiteral("2*"));
    // The chords are pressed in the box, the other controls reached by Tab.
    if (QString::fromUtf8(QTest::currentDataTag()).contains(u"Ctrl+"))
        w.formula.editor->setFocus(Qt::TabFocusReason);
    else
        w.formula_buttons.evaluate->setFocus(Qt::TabFocusReason);
    auto heard = record_announcements(w);
    auto told = follow_the_box(w.formula);
    insert(*test);
    if (QTest::currentTestFailed()) return;

    QCOMPARE(w.formula.editor->toPlainText(), QStringLiteral("2*") + inserted);
    QCOMPARE(w.formula.editor->textCursor().position(), 2 + inserted.size());
    QCOMPARE(QApplication::focusWidget(), w.formula.editor);
    QCOMPARE(*told, (QStringList{"text", "focus", "caret"}));
    QCOMPARE(*heard, QStringList{});
}

void ScreenReaderTest::a_reused_formula_is_heard_once_in_the_returning_box_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("cursor");
    QTest::newRow("cursor last") << QStringLiteral("1234,5*2") << 8;
    QTest::newRow("cursor inside") << QStringLiteral("1234,5*2") << 3;
    QTest::newRow("cursor first") << QStringLiteral("1234,5*2") << 0;
    QTest::newRow("spaces trimmed") << QStringLiteral("  2*3 ") << 4;
}

// "Réutiliser le résultat()" by Enter: as an insertion, the text changes before the box's
// return, which reads the line with it, and any cursor move told before that return stays at
// the offset the reader last saw, so that it does not take the box silently. The cursor then
// goes last, and Ctrl+Z gives the typed formula back at once.
void ScreenReaderTest::a_reused_formula_is_heard_once_in_the_returning_box() {
    QFETCH(QString, typed);
    QFETCH(int, cursor);
    auto test = window_with_a_result();
    MainWindow& w = *test->window;
    QVERIFY(activate(w));
    set_formula(w, typed);
    QTextCursor placed = w.formula.editor->textCursor();
    placed.setPosition(cursor);
    w.formula.editor->setTextCursor(placed);
    w.formula_buttons.reuse->setFocus(Qt::TabFocusReason);
    auto heard = record_announcements(w);
    QStringList told;
    watch_events(w.formula.editor, [&told](QEvent& event) {
        if (event.type() == QEvent::FocusIn) told.append(QStringLiteral("focus"));
    });
    QObject::connect(w.formula.editor->document(), &QTextDocument::contentsChange, w.formula.editor,
                     [&told](int, int, int added) {
                         if (added > 0) told.append(QStringLiteral("text"));
                     });
    QObject::connect(
        w.formula.editor, &QPlainTextEdit::cursorPositionChanged, w.formula.editor, [&] {
            told.append(QStringLiteral("caret %1").arg(w.formula.editor->textCursor().position()));
        });
    QTest::keyClick(w.formula_buttons.reuse, Qt::Key_Return);

    const QString reused = u'(' + typed.trimmed() + u')';
    QCOMPARE(w.formula.editor->toPlainText(), reused);
    QCOMPARE(QApplication::focusWidget(), w.formula.editor);
    const qsizetype focus = told.indexOf(QStringLiteral("focus"));
    QVERIFY2(focus >= 0, qPrintable(told.join(u", ")));
    QVERIFY2(told.first(focus).contains(QStringLiteral("text")), qPrintable(told.join(u", ")));
    for (const QString& before : told.first(focus))
        if (before != QStringLiteral("text"))
            QCOMPARE(before, QStringLiteral("caret %1").arg(cursor));
    QCOMPARE(told.sliced(focus + 1), QStringList{QStringLiteral("caret %1").arg(reused.size())});
    QCOMPARE(*heard, QStringList{});
    QTest::keyClick(w.formula.editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.formula.editor->toPlainText(), typed);
}

void ScreenReaderTest::a_recalled_formula_is_heard_once_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QStringList>("told");
    const int up = Qt::Key_Up;
    const int down = Qt::Key_Down;
    QTest::newRow("same length, the cursor staying")
        << QStringLiteral("5-6") << QList<int>{up, up, down, down}
        << QStringList{"3*4", "1+2", "3*4", "5-6"};
    QTest::newRow("another length, read where the cursor lands")
        << QStringLiteral("10-20") << QList<int>{up} << QStringList{};
    QTest::newRow("another length, then the same")
        << QStringLiteral("10-20") << QList<int>{up, up} << QStringList{"1+2"};
    QTest::newRow("past the oldest, nothing changes")
        << QStringLiteral("5-6") << QList<int>{up, up, up} << QStringList{"3*4", "1+2"};
}

// Ctrl+Up and Ctrl+Down put a formula in the box: a screen reader reads the line where the
// cursor moves to, and is told the formula when the cursor stays where it was.
void ScreenReaderTest::a_recalled_formula_is_heard_once() {
    QFETCH(QString, typed);
    QFETCH(QList<int>, keys);
    QFETCH(QStringList, told);
    auto test = open_window();
    MainWindow& w = *test->window;
    evaluate(w, QStringLiteral("1+2"));
    evaluate(w, QStringLiteral("3*4"));
    QVERIFY(activate(w));
    w.formula.editor->selectAll();
    QTest::keyClicks(w.formula.editor, typed);
    auto heard = record_announcements(w);
    for (int key : keys) QTest::keyClick(w.formula.editor, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(*heard, told);
}

// After an error nothing can be copied: said, and the clipboard keeps what it held.
void ScreenReaderTest::ctrl_c_with_nothing_to_copy_says_so() {
    auto test = open_window();
    MainWindow& w = *test->window;
    evaluate(w, QStringLiteral("2+*3"));
    QGuiApplication::clipboard()->setText(QStringLiteral("ancien"));
    QVERIFY(activate(w));
    auto heard = record_announcements(w);
    QTest::keyClick(w.formula.editor, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(*heard, QStringList{QStringLiteral("Rien à copier")});
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ancien"));
}

// A screen reader says "Fonctions, liste déroulante, <entry>": the name from the label, the
// value (read from the text on Linux) the entry shown, and the open list as the child.
void ScreenReaderTest::pickers_are_named_by_their_label_and_valued_by_their_entry() {
    auto test = open_window([](const QDir& dir) {
        write_file(dir, QStringLiteral("VARIABLES.TXT"),
                   "Calcul_TTC[Base;Taux]=Base*(1+Taux)\nTxTVA_TN=20%\nRemise=10\n");
    });
    MainWindow& w = *test->window;
    for (auto [picker, name, entry] :
         {std::tuple{w.pickers.functions, "Fonctions", "Calcul_TTC[Base;Taux]"},
          std::tuple{w.pickers.variables, "Variables", "TxTVA_TN"}}) {
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(picker);
        QCOMPARE(read->role(), QAccessible::ComboBox);
        QCOMPARE(read->text(QAccessible::Name), QString::fromUtf8(name));
        QCOMPARE(read->text(QAccessible::Value), QString::fromUtf8(entry));
        QVERIFY(read->textInterface() != nullptr);
        QCOMPARE(read->textInterface()->text(0, read->textInterface()->characterCount()),
                 QString::fromUtf8(entry));
        QVERIFY(read->state().expandable && !read->state().expanded);
        QCOMPARE(read->childCount(), 1);
        QCOMPARE(read->child(0)->object(), picker->view());
    }
    // The value follows the entry shown.
    w.pickers.variables->showPopup();
    QTest::keyClick(w.pickers.variables->view(), Qt::Key_Down);
    QTest::keyClick(w.pickers.variables->view(), Qt::Key_Return);
    QCOMPARE(QAccessible::queryAccessibleInterface(w.pickers.variables)->text(QAccessible::Value),
             QStringLiteral("Remise"));
}

void ScreenReaderTest::the_box_menu_opens_from_the_keyboard_data() {
    QTest::addColumn<Action>("ask");
    QTest::newRow("Shift+F10") << Action([](TestWindow& t) {
        QTest::keyClick(t.window->formula.editor, Qt::Key_F10, Qt::ShiftModifier);
    });
    // The platform answers the Menu key with a request of its own, at the mouse pointer,
    // beside the key itself.
    QTest::newRow("the Menu key") << Action([](TestWindow& t) {
        QPlainTextEdit* box = t.window->formula.editor;
        QTest::keyClick(box, Qt::Key_Menu);
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(1, 1),
                                  box->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(box, &request);
    });
}

// The box's context menu opens once, under the cursor, and Escape then closes it alone: the
// formula stays. The menu may wait for its choice inside the request: it is looked at and
// closed from the event loop it runs.
void ScreenReaderTest::the_box_menu_opens_from_the_keyboard() {
    QFETCH(Action, ask);
    auto test = window_with_a_result();
    MainWindow& w = *test->window;
    QVERIFY(activate(w));
    const QPoint cursor =
        w.formula.editor->viewport()->mapToGlobal(w.formula.editor->cursorRect().bottomLeft());
    QList<QPoint> menus_at;
    QTimer closing;
    QObject::connect(&closing, &QTimer::timeout, [&] {
        if (QMenu* menu = open_menu()) {
            menus_at.append(menu->pos());
            QTest::keyClick(menu, Qt::Key_Escape);
        }
    });
    closing.start(10);
    ask(*test);
    QTRY_VERIFY(!menus_at.isEmpty() && open_menu() == nullptr);
    QTest::qWait(50);  // a second menu, were one asked for, would show by now
    QCOMPARE(menus_at.size(), 1);
    // Within a line of the cursor, far from the mouse pointer.
    const int line = w.formula.editor->fontMetrics().lineSpacing();
    QVERIFY2(
        qAbs(menus_at[0].x() - cursor.x()) <= line && qAbs(menus_at[0].y() - cursor.y()) <= line,
        qPrintable(QStringLiteral("menu at %1,%2, cursor at %3,%4")
                       .arg(menus_at[0].x())
                       .arg(menus_at[0].y())
                       .arg(cursor.x())
                       .arg(cursor.y())));
    QCOMPARE(w.formula.editor->toPlainText(), QStringLiteral("1234,5*2"));
    QCOMPARE(result_text(w), QStringLiteral("Résultat : 2 469.0"));
}

// Under a screen reader Qt's AT-SPI bridge hands each key back after the reader has seen it,
// and Qt checks the key for shortcuts once more: Enter reaches the list a second time, after
// the first one chose and closed it.
void ScreenReaderTest::a_key_handed_back_by_a_screen_reader_inserts_once() {
    auto test = open_window();
    MainWindow& w = *test->window;
    QVERIFY(activate(w));
    QComboBox* picker = w.pickers.functions;
    picker->setFocus(Qt::TabFocusReason);
    QTest::keyClick(picker, Qt::Key_Down);
    QTRY_VERIFY(picker->view()->isVisible());
    QTest::keyClick(picker->view(), Qt::Key_Down);
    const QString chosen = picker->view()->currentIndex().data().toString();

    QTest::keyClick(picker->view(), Qt::Key_Return);
    QKeyEvent handed_back(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(picker->view(), &handed_back);

    QCOMPARE(w.formula.editor->toPlainText(), chosen);
}

// The platform's own announcement leaves the keyboard in the box and the window active. On
// Linux each text is the name of a notification shown in the window, where Orca reads it;
// on Windows it is Qt's UI Automation notification (announcement_windows_test follows it), and
// the window holds no notification.
void ScreenReaderTest::the_platform_announcement_keeps_the_focus() {
    auto test = open_window();
    MainWindow& w = *test->window;
    QVERIFY(activate(w));
    announce(*w.root, QStringLiteral("Résultat : 1"));
    announce(*w.formula.editor, QStringLiteral("Résultat : 2"));
    QCOMPARE(QApplication::focusWidget(), w.formula.editor);
    QCOMPARE(QApplication::activeWindow(), w.root.get());
    QCOMPARE(shown_notifications(w.root.get()),
             on_this_platform(QStringList{}, QStringList{QStringLiteral("Résultat : 1"),
                                                         QStringLiteral("Résultat : 2")}));
}

void ScreenReaderTest::the_focus_frame_stands_out_data() {
    QTest::addColumn<QPalette>("palette");
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QTest::newRow("Fusion, light") << fusion->standardPalette();
    QTest::newRow("Windows' dark mode") << dark_palette();
    // A highlight nearly as light as what surrounds it: by the WCAG formula about 1.1 to 1 against
    // the window colour and 1.3 to 1 against white, both below the 3 the test asks.
    QPalette pale;
    pale.setColor(QPalette::Window, QColor(0xf0, 0xf0, 0xf0));
    pale.setColor(QPalette::Base, Qt::white);
    pale.setColor(QPalette::Highlight, QColor(0xcc, 0xe8, 0xff));
    QTest::newRow("pale highlight") << pale;
    QPalette dim = dark_palette();
    dim.setColor(QPalette::Highlight, QColor(0x20, 0x30, 0x60));
    QTest::newRow("dim highlight on dark") << dim;
}

void ScreenReaderTest::the_focus_frame_stands_out() {
    QFETCH(QPalette, palette);
    const QColor frame = focus_frame_colour(palette);
    QVERIFY2(contrast_ratio(frame, palette.color(QPalette::Window)) >= 3.0,
             qPrintable(frame.name()));
    QVERIFY2(contrast_ratio(frame, palette.color(QPalette::Base)) >= 3.0, qPrintable(frame.name()));
    // Where the highlight stands out from both backgrounds it has to be used unchanged. On the
    // pale row this condition is false, and the two checks above are the whole test.
    if (contrast_ratio(palette.color(QPalette::Highlight), palette.color(QPalette::Window)) >=
            3.0 &&
        contrast_ratio(palette.color(QPalette::Highlight), palette.color(QPalette::Base)) >= 3.0)
        QCOMPARE(frame, palette.color(QPalette::Highlight));
}

// The outermost two pixels of the formula box and of the result line take the focus colour
// exactly while the control has the keyboard.
void ScreenReaderTest::the_focused_text_controls_are_framed() {
    auto test = open_window();
    MainWindow& w = *test->window;
    QVERIFY(activate(w));
    const QColor focus = focus_frame_colour(w.root->palette());
    const auto edge = [](QWidget* widget, int inset) {
        return widget->grab().toImage().pixelColor(inset, widget->height() / 2);
    };
    for (QWidget* control : std::initializer_list<QWidget*>{w.formula.editor, w.result.line.view}) {
        control->setFocus(Qt::TabFocusReason);
        QCOMPARE(edge(control, 0), focus);
        QCOMPARE(edge(control, focus_frame_width - 1), focus);
        w.options.logging->setFocus(Qt::TabFocusReason);
        QVERIFY(edge(control, 0) != focus);
    }
}

QTEST_MAIN(ScreenReaderTest)
#include "screen_reader_test.moc"
