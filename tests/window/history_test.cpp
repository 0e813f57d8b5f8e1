#include "files/log_file.h"
#include "tests/platform_expectations.h"
#include "window/guide_help.h"
#include "window/window_texts.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWindow>

using namespace velmora;
using namespace velmora::test_support;
using namespace Qt::StringLiterals;

class HistoryTest : public QObject {
    Q_OBJECT

  private slots:
    void ctrl_up_goes_on_into_the_log_and_back();
    void the_search_filters_as_the_user_types();
    void enter_puts_the_formula_in_the_box_as_typing_does();
    void alt_enter_inserts_the_result_and_escape_changes_nothing();
    void f1_opens_the_guide_at_the_history();
    void the_history_follows_the_log();
    void the_history_is_heard();
    void the_mouse_opens_it_from_the_formula_boxs_menu();
};

namespace {

// Yesterday's log: a formula over several lines, an accent, a hand-written note.
const QByteArray yesterday = as_written(
    "ABS[\n-1.5\n] = 1,5\nCalcul_TTC[100;TxTVA_TN] = 120,0\nnote du mardi = a revoir\n"
    "1.5*2 = 3,0\n");

void write_yesterdays_log(const QDir& dir) {
    write_file(dir, log_file_name, yesterday);
    QFile log(dir.filePath(log_file_name));
    QVERIFY(log.open(QIODevice::Append));
    // "Remisé*4 = 8", in the platform's default encoding.
    const QByteArray remise =
        on_this_platform<QByteArray>("Remis\xE9*4 = 8\r\n", "Remis\xC3\xA9*4 = 8\n");
    QCOMPARE(log.write(remise), remise.size());
}

QString walk(MainWindow& w, Qt::Key key) {
    QTest::keyClick(w.formula.editor, key, Qt::ControlModifier);
    return w.formula.editor->toPlainText();
}

// The open history, after Ctrl+H in the formula box. Qt's offscreen platform leaves the
// main window active under a dialog, where a window manager activates the dialog: the
// tests send keys to the dialog's controls and read each window's focus child.
struct OpenHistory {
    QPointer<QDialog> dialog;
    QLineEdit* search = nullptr;
    QListView* list = nullptr;
    QLabel* count = nullptr;
};

OpenHistory open_with_ctrl_h(MainWindow& w) {
    w.formula.editor->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(w.formula.editor, Qt::Key_H, Qt::ControlModifier);
    OpenHistory open;
    // A dialog closed before is deleted later: the open one is the one shown.
    for (QDialog* dialog : w.root->findChildren<QDialog*>())
        if (dialog->isVisible()) open.dialog = dialog;
    if (open.dialog == nullptr) return {};
    open.search = open.dialog->findChild<QLineEdit*>();
    open.list = open.dialog->findChild<QListView*>();
    for (QLabel* label : open.dialog->findChildren<QLabel*>())
        if (label->buddy() == nullptr) open.count = label;
    return open;
}

QStringList rows(const QListView* list) {
    QStringList shown;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        shown.append(list->model()->index(row, 0).data().toString());
    return shown;
}

}  // namespace

void HistoryTest::ctrl_up_goes_on_into_the_log_and_back() {
    auto test = open_window(write_yesterdays_log);
    MainWindow& w = *test->window;
    evaluate(w, u"2+3"_s);
    evaluate(w, u"(3"_s);
    set_formula(w, u"brouillon"_s);
    // This run's formulas, then the log's, newest first, as typed: decimal commas, lines.
    const QStringList back{
        u"(3"_s,           u"2+3"_s, u"Remisé*4"_s, u"1,5*2"_s, u"Calcul_TTC[100;TxTVA_TN]"_s,
        u"ABS[\n-1,5\n]"_s};
    for (const QString& formula : back) QCOMPARE(walk(w, Qt::Key_Up), formula);
    QCOMPARE(walk(w, Qt::Key_Up), back.last());
    for (qsizetype i = back.size() - 2; i >= 0; --i) QCOMPARE(walk(w, Qt::Key_Down), back[i]);
    QCOMPARE(walk(w, Qt::Key_Down), u"brouillon"_s);
    // With logging off the log's records are still the user's to walk.
    click(w.options.logging);
    evaluate(w, u"7*6"_s);
    QCOMPARE(walk(w, Qt::Key_Up), u"7*6"_s);
    QCOMPARE(walk(w, Qt::Key_Up), u"(3"_s);
    QCOMPARE(walk(w, Qt::Key_Up), u"2+3"_s);
    QCOMPARE(walk(w, Qt::Key_Up), u"Remisé*4"_s);
}

void HistoryTest::the_search_filters_as_the_user_types() {
    auto test = open_window(write_yesterdays_log);
    MainWindow& w = *test->window;
    evaluate(w, u"2+3"_s);
    const OpenHistory open = open_with_ctrl_h(w);
    QVERIFY(open.dialog && open.search && open.list && open.count);
    QCOMPARE(open.dialog->windowTitle(), u"Historique"_s);
    QCOMPARE(open.dialog->focusWidget(), open.search);
    QCOMPARE(rows(open.list),
             (QStringList{u"2+3 = 5"_s, u"Remisé*4 = 8"_s, u"1.5*2 = 3,0"_s,
                          u"Calcul_TTC[100;TxTVA_TN] = 120,0"_s, u"ABS[ ⏎ -1.5 ⏎ ] = 1,5"_s}));
    QCOMPARE(open.count->text(), u"5 calculs"_s);
    const struct {
        const char* typed;
        QStringList found;
        QString count;
    } searches[] = {
        {"tva", {u"Calcul_TTC[100;TxTVA_TN] = 120,0"_s}, u"1 calcul"_s},
        {"REMISE", {u"Remisé*4 = 8"_s}, u"1 calcul"_s},
        {"1,5", {u"1.5*2 = 3,0"_s, u"ABS[ ⏎ -1.5 ⏎ ] = 1,5"_s}, u"2 calculs"_s},
        {"120 calcul", {u"Calcul_TTC[100;TxTVA_TN] = 120,0"_s}, u"1 calcul"_s},
        {"tva remise", {}, u"Aucun calcul"_s},
    };
    for (const auto& search : searches) {
        open.search->clear();
        QTest::keyClicks(open.search, QString::fromUtf8(search.typed));
        QCOMPARE(rows(open.list), search.found);
        QCOMPARE(open.count->text(), search.count);
    }
    // Each entry is heard as its formula and result, the list by its name and count.
    open.search->clear();
    QCOMPARE(open.list->accessibleName(), u"Calculs"_s);
    QCOMPARE(open.list->accessibleDescription(), u"5 calculs"_s);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(open.list);
    QVERIFY(list && list->childCount() > 4);
    QCOMPARE(list->child(4)->text(QAccessible::Name), u"ABS[ -1.5 ] = 1,5"_s);
    open.dialog->reject();
}

void HistoryTest::enter_puts_the_formula_in_the_box_as_typing_does() {
    auto test = open_window(write_yesterdays_log);
    MainWindow& w = *test->window;
    QVERIFY(activate(w));
    const QRect box_before = place_in_window(w, w.formula.editor);
    evaluate(w, u"2+3"_s);
    QVERIFY(w.result.copy->isEnabled());
    QVERIFY(w.memory.save_buttons[0]->isEnabled());
    OpenHistory open = open_with_ctrl_h(w);
    QVERIFY(open.dialog && open.search);
    QCOMPARE(place_in_window(w, w.formula.editor), box_before);
    QTest::keyClicks(open.search, u"1,5"_s);
    // Down goes into the list; the second match is the formula over several lines.
    QTest::keyClick(open.search, Qt::Key_Down);
    QCOMPARE(open.dialog->focusWidget(), open.list);
    QTest::keyClick(open.list, Qt::Key_Down);
    QTest::keyClick(open.list, Qt::Key_Return);
    QTRY_VERIFY(!open.dialog);
    QCOMPARE(w.formula.editor->toPlainText(), u"ABS[\n-1,5\n]"_s);
    QCOMPARE(w.root->focusWidget(), w.formula.editor);
    QCOMPARE(result_text(w), QString());
    QVERIFY(!w.result.copy->isEnabled());
    QVERIFY(!w.memory.save_buttons[0]->isEnabled());
    QVERIFY(w.formula_buttons.insert_result->isEnabled());
    QTest::keyClick(w.formula.editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.formula.editor->toPlainText(), u"2+3"_s);
    // Enter in the search takes the first match, which evaluates as typed.
    open = open_with_ctrl_h(w);
    QTest::keyClicks(open.search, u"remise"_s);
    QTest::keyClick(open.search, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(w.formula.editor->toPlainText(), u"Remisé*4"_s);
}

void HistoryTest::alt_enter_inserts_the_result_and_escape_changes_nothing() {
    auto test = open_window(write_yesterdays_log);
    MainWindow& w = *test->window;
    QVERIFY(activate(w));
    set_formula(w, u"10+"_s);
    OpenHistory open = open_with_ctrl_h(w);
    QTest::keyClicks(open.search, u"tva"_s);
    QTest::keyClick(open.search, Qt::Key_Return, Qt::AltModifier);
    QCOMPARE(w.formula.editor->toPlainText(), u"10+120,0"_s);
    QCOMPARE(w.formula.editor->textCursor().position(), 8);
    QCOMPARE(w.root->focusWidget(), w.formula.editor);
    evaluate(w, w.formula.editor->toPlainText());
    QCOMPARE(result_text(w), u"Résultat : 130.0"_s);
    open = open_with_ctrl_h(w);
    QTest::keyClicks(open.search, u"abs"_s);
    QTest::keyClick(open.search, Qt::Key_Escape);
    QTRY_VERIFY(!open.dialog);
    QCOMPARE(w.formula.editor->toPlainText(), u"10+120,0"_s);
    QCOMPARE(result_text(w), u"Résultat : 130.0"_s);
    QVERIFY(w.result.copy->isEnabled());
    QCOMPARE(w.root->focusWidget(), w.formula.editor);
}

// F1 from either control of the dialog, which stays open over an unchanged formula.
void HistoryTest::f1_opens_the_guide_at_the_history() {
    auto test = open_window(write_yesterdays_log);
    MainWindow& w = *test->window;
    QVERIFY(activate(w));
    set_formula(w, u"10+"_s);
    OpenHistory open = open_with_ctrl_h(w);
    // As a window manager does; the shortcut is the active window's. Under Wine the first
    // request, made as the dialog appears, may leave the calculator's window active: it is
    // made again until the dialog is.
    QTRY_VERIFY((open.dialog->activateWindow(), QApplication::activeWindow() == open.dialog));
    const QUrl page = guide_address(w.context.guide_folder, u"fenetre.html#historique"_s);
    QTest::keyClick(open.search, Qt::Key_F1);
    QCOMPARE(test->desktop->opened, QList<QUrl>{page});
    QTest::keyClick(open.search, Qt::Key_Down);
    QCOMPARE(open.dialog->focusWidget(), open.list);
    QTest::keyClick(open.list, Qt::Key_F1);
    QCOMPARE(test->desktop->opened, (QList<QUrl>{page, page}));
    QVERIFY(open.dialog && open.dialog->isVisible());
    QCOMPARE(w.formula.editor->toPlainText(), u"10+"_s);
}

void HistoryTest::the_history_follows_the_log() {
    auto test = open_window(write_yesterdays_log);
    MainWindow& w = *test->window;
    evaluate(w, u"2+3"_s);
    // "Effacer le journal": the log's part goes at once, this run's stays.
    click(w.log.clear);
    OpenHistory open = open_with_ctrl_h(w);
    QCOMPARE(rows(open.list), QStringList{u"2+3 = 5"_s});
    open.dialog->reject();
    QCOMPARE(walk(w, Qt::Key_Up), u"2+3"_s);
    QCOMPARE(walk(w, Qt::Key_Up), u"2+3"_s);
    QCOMPARE(walk(w, Qt::Key_Down), u"2+3"_s);
    // Another window in the same folder records a calculation meanwhile.
    QVERIFY(log_calculation(test->dir(), u"6.5*2", Number(13.0)));
    QCOMPARE(walk(w, Qt::Key_Up), u"2+3"_s);
    QCOMPARE(walk(w, Qt::Key_Up), u"6,5*2"_s);
    open = open_with_ctrl_h(w);
    QCOMPARE(rows(open.list), (QStringList{u"2+3 = 5"_s, u"6.5*2 = 13,0"_s}));
    open.dialog->reject();
}

void HistoryTest::the_history_is_heard() {
    auto test = open_window(write_yesterdays_log);
    MainWindow& w = *test->window;
    QVERIFY(activate(w));
    auto heard = record_announcements(w);
    OpenHistory open = open_with_ctrl_h(w);
    QTRY_COMPARE(*heard, QStringList{u"4 calculs"_s});
    // Typing is not talked over: the count is told once the search rests.
    QTest::keyClicks(open.search, u"zz"_s);
    QTRY_COMPARE(*heard, (QStringList{u"4 calculs"_s, u"Aucun calcul"_s}));
    open.search->clear();
    QTest::keyClicks(open.search, u"1,5*"_s);
    QTRY_COMPARE(heard->size(), 3);
    QCOMPARE(heard->last(), u"1 calcul"_s);
    // What lands in the box is heard there, as the keyboard comes back: nothing more is told.
    QTest::keyClick(open.search, Qt::Key_Return);
    QCOMPARE(w.root->focusWidget(), w.formula.editor);
    QCOMPARE(w.formula.editor->toPlainText(), u"1,5*2"_s);
    QCOMPARE(heard->size(), 3);
}

void HistoryTest::the_mouse_opens_it_from_the_formula_boxs_menu() {
    auto test = open_window(write_yesterdays_log);
    MainWindow& w = *test->window;
    QVERIFY(activate(w));
    QString entry;
    // The menu runs its own loop: its entry is chosen from there.
    QTimer::singleShot(0, [&entry] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        QAction* history = menu->actions().at(menu->actions().size() - 2);
        entry = history->text();
        menu->setActiveAction(history);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QContextMenuEvent right_click(QContextMenuEvent::Mouse, QPoint(10, 10),
                                  w.formula.editor->viewport()->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(w.formula.editor->viewport(), &right_click);
    QCOMPARE(entry, u"Historique…"_s);
    auto* dialog = w.root->findChild<QDialog*>();
    QVERIFY(dialog != nullptr);
    QVERIFY(dialog->isVisible());
    dialog->reject();
}

QTEST_MAIN(HistoryTest)
#include "history_test.moc"
