/*
 * Drives a real main window through simulated mouse, keyboard, wheel, clipboard and drop events,
 * then checks what a user would see: formula text, cursor, focus, result line and clipboard. Most
 * tests open their own window with open_window(), bring it to a known state with the fixture's
 * helpers, act, and compare. Table-driven tests get their rows from a slot ending in _data, and
 * several rows carry the action itself as a std::function that is run once the window exists.
 * Failures inside such an action do not stop the test, so the test asks for them after the call.
 * The desktop's editor and browser are reached through the fixture's `desktop` object, which
 * records calls and can be told to fail.
 */
#include "window/window_texts.h"
#include "window_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>

using namespace velmora;
using namespace velmora::test_support;

using Action = std::function<void(TestWindow&)>;
// Test rows are stored as QVariant, so addColumn<Action> and QFETCH(Action, ...) need the type
// known to Qt's meta-type system.
Q_DECLARE_METATYPE(Action)

class DailyUseTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test does not run a slot ending in _data as a test: it calls it to fill the table, then
    // runs the slot of the same name without the suffix once for each row. Rename the two
    // together, or the test loses its rows and QFETCH finds nothing.
    void long_results_move_nothing_below_the_result_line_data();
    void long_results_move_nothing_below_the_result_line();
    void the_formula_box_gets_the_keyboard_back_data();
    void the_formula_box_gets_the_keyboard_back();
    void toggling_always_on_top_keeps_focus_and_cursor();
    void closed_pickers_insert_nothing_data();
    void closed_pickers_insert_nothing();
    void a_click_in_the_open_list_inserts();
    void user_edits_through_the_box_clear_the_result_data();
    void user_edits_through_the_box_clear_the_result();
    void ctrl_enter_evaluates_and_enter_does_not_data();
    void ctrl_enter_evaluates_and_enter_does_not();
    void enter_presses_a_focused_button_and_opens_the_link();
    void history_walks_through_the_evaluated_formulas();
    void history_forgets_the_oldest_formulas();
    void buttons_explain_themselves_and_keep_their_names();
    void the_window_waits_for_the_editor_without_closing();
    void desktop_failures_are_told_on_the_result_line();
    void the_window_has_its_icon();
};

namespace {

// A power of ten written out with `count` digits, `count` being at least 1: digits(4) is "1000",
// so 10^400 is digits(401).
QString digits(int count) {
    return QStringLiteral("1") + QString(count - 1, u'0');
}

// Presses a button as a keyboard user does: Tab to it, then Return.
void press_with_keyboard(QPushButton* button) {
    // The focus reason matters: widgets can treat focus that came by Tab differently from focus
    // set by code or by a click.
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Return);
}

// False when the list did not open. Called as QVERIFY(click_entry(...)).
[[nodiscard]] bool click_entry(QComboBox* picker, int row) {
    // The list must be open before visualRect() is asked for, as the place of an entry is known
    // only once the view is laid out. That rectangle is in viewport coordinates, so the click goes
    // to the viewport and not to the view.
    picker->showPopup();
    QAbstractItemView* list = picker->view();
    if (!list->isVisible()) return false;
    const QRect entry = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
    return true;
}

// Positive `notches` turn the wheel down, negative ones up. Qt counts 120 units of angle for one
// notch and takes a negative angle as down, so 2 notches give a delta of -240, sent as one event.
void turn_wheel(QWidget* widget, int notches) {
    const QPointF at = QRectF(widget->rect()).center();
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent() delivers before it returns, so the caller can check the effect at once.
    QApplication::sendEvent(widget, &wheel);
}

// Actions are looked up by object name, as their visible text changes with the language. The
// caller must check for null, which stands for a menu without that action.
QAction* context_menu_action(QMenu* menu, const char* name) {
    for (QAction* action : menu->actions())
        if (action->objectName() == QLatin1String(name)) return action;
    return nullptr;
}

}  // namespace

// The exponent is one less than the number of digits: 10^99999 is a 1 and 99 999 zeros, 100 000
// digits in all. `copied` serves both as the clipboard text and, after the "Résultat : " prefix,
// as the result line.
void DailyUseTest::long_results_move_nothing_below_the_result_line_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("copied");
    QTest::newRow("10^400") << QStringLiteral("10^400") << digits(401);
    QTest::newRow("100 000 digits") << QStringLiteral("10^99999") << digits(100000);
}

// Measures the window with a short result, evaluates a huge one, and compares the places again.
// The expected text after the two option clicks is bare digits, with neither decimals nor
// separators.
void DailyUseTest::long_results_move_nothing_below_the_result_line() {
    QFETCH(QString, formula);
    QFETCH(QString, copied);
    auto test = open_window();
    MainWindow& w = *test->window;
    click(w.options.two_decimals);
    click(w.options.thousand_separator);
    QVERIFY(QTest::qWaitForWindowExposed(w.root.get()));
    evaluate(w, QStringLiteral("2+3"));
    // Pending layout work has to finish before the places are noted; otherwise a late move caused
    // by "2+3" would be blamed on the long result.
    settle_layouts();
    // The result line itself is in the list too: it may not grow either, so a long text has to fit
    // by scrolling.
    const std::vector<QWidget*> below{w.result.copy,
                                      w.log.view,
                                      w.edit_button,
                                      w.pickers.variables,
                                      w.memory.save_buttons[4],
                                      w.memory.recall_buttons[4],
                                      w.memory.clear,
                                      w.link,
                                      w.result.line.view};
    std::vector<QRect> before;
    for (QWidget* widget : below) before.push_back(place_in_window(w, widget));
    const QSize window_size = w.root->size();

    evaluate(w, formula);
    QCOMPARE(result_text(w), QStringLiteral("Résultat : ") + copied);
    settle_layouts();

    QCOMPARE(w.root->size(), window_size);
    for (std::size_t i = 0; i < below.size(); ++i) {
        QCOMPARE(place_in_window(w, below[i]), before[i]);
        // The place was just found unchanged, so testing the old rectangle also tests the present
        // one: each widget still lies wholly inside the window.
        QVERIFY(w.root->rect().contains(before[i]));
    }
    // The line holds all of the text and shows its start; the rest scrolls inside it.
    QTextEdit* view = w.result.line.view;
    QCOMPARE(view->toPlainText(), result_text(w));
    QCOMPARE(view->verticalScrollBar()->value(), 0);
    // A maximum above 0 means the text is taller than the view, so the row really exercises
    // scrolling. The next check keeps at least two lines of text in sight.
    QVERIFY(view->verticalScrollBar()->maximum() > 0);
    QVERIFY(view->height() >= 2 * view->fontMetrics().lineSpacing());
    // A click where "Copier le résultat" was still copies.
    QWidget* under = w.root->childAt(before[0].center());
    // childAt() goes by what lies at that point, so this also fails if another widget has come to
    // cover the button.
    QCOMPARE(under, w.result.copy);
    // The noted centre is in window coordinates, while mouseClick() wants those of the widget
    // clicked, hence mapFrom().
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(w.root.get(), before[0].center()));
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
}

// Starting point of every row: the formula "1+2" was evaluated, the cursor then put after
// the "1", and slot 1 holds 7.
void DailyUseTest::the_formula_box_gets_the_keyboard_back_data() {
    // `formula` and `cursor` are what the box must hold after the action, before the extra key
    // that the test types.
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("cursor");

    using ButtonOf = QPushButton* (*)(MainWindow&);
    // No window exists while the table is filled, so a row cannot hold a widget. It holds a
    // function that finds the widget in the window given later; the lambdas in the rows capture
    // nothing and so convert to these plain function pointers. The pair is the mouse action, then
    // the keyboard one.
    const auto button = [](ButtonOf button_of) {
        return std::make_pair(
            Action([button_of](TestWindow& t) { click(button_of(*t.window)); }),
            Action([button_of](TestWindow& t) { press_with_keyboard(button_of(*t.window)); }));
    };
    using PickerOf = QComboBox* (*)(MainWindow&);
    // The mouse action picks row 0. The keyboard action accepts the entry on which the list opens,
    // which has to be that same first entry, as both rows expect the same text.
    const auto picker = [](PickerOf picker_of) {
        return std::make_pair(
            Action([picker_of](TestWindow& t) { QVERIFY(click_entry(picker_of(*t.window), 0)); }),
            Action([picker_of](TestWindow& t) {
                QComboBox* box = picker_of(*t.window);
                box->setFocus(Qt::TabFocusReason);
                QTest::keyClick(box, Qt::Key_Down);  // opens the list
                QTest::keyClick(box->view(), Qt::Key_Return);
            }));
    };
    // With the cursor after the "1" of "1+2", inserted text lands between "1" and "+". The result
    // 3 gives "13+2" with the cursor at 2, and slot 1 gives "17+2". "ABS[nombre]" has 11
    // characters, so the cursor ends at 1 + 11 = 12. Reusing the result instead wraps the whole
    // formula, "(1+2)", with the cursor at its end, 5. Actions that insert nothing must leave the
    // cursor at 1.
    const std::vector<std::tuple<const char*, std::pair<Action, Action>, QString, int>> rows{
        {"Evaluer", button([](MainWindow& w) { return w.formula_buttons.evaluate; }),
         QStringLiteral("1+2"), 1},
        {"Réutiliser", button([](MainWindow& w) { return w.formula_buttons.reuse; }),
         QStringLiteral("(1+2)"), 5},
        {"Insérer", button([](MainWindow& w) { return w.formula_buttons.insert_result; }),
         QStringLiteral("13+2"), 2},
        {"RAZ formule", button([](MainWindow& w) { return w.formula_buttons.clear; }), QString(),
         0},
        {"RM1", button([](MainWindow& w) { return w.memory.recall_buttons[0]; }),
         QStringLiteral("17+2"), 2},
        {"M1", button([](MainWindow& w) { return w.memory.save_buttons[0]; }),
         QStringLiteral("1+2"), 1},
        {"Copier", button([](MainWindow& w) { return w.result.copy; }), QStringLiteral("1+2"), 1},
        {"RAZ M", button([](MainWindow& w) { return w.memory.clear; }), QStringLiteral("1+2"), 1},
        {"Fonctions", picker([](MainWindow& w) { return w.pickers.functions; }),
         QStringLiteral("1ABS[nombre]+2"), 12},
        {"Variables", picker([](MainWindow& w) { return w.pickers.variables; }),
         QStringLiteral("1RM1+2"), 4},
    };
    // Ten controls, each by mouse and by keyboard, make twenty rows.
    for (const auto& [name, actions, formula, cursor] : rows) {
        QTest::addRow("%s by mouse", name) << actions.first << formula << cursor;
        QTest::addRow("%s by keyboard", name) << actions.second << formula << cursor;
    }
}

void DailyUseTest::the_formula_box_gets_the_keyboard_back() {
    QFETCH(Action, action);
    QFETCH(QString, formula);
    QFETCH(int, cursor);
    auto test =
        open_window([](const QDir& dir) { write_file(dir, QStringLiteral("MEMOIRE.TXT"), "7\n"); });
    MainWindow& w = *test->window;
    // QApplication::focusWidget() is null while no window of the program is active, so the checks
    // below would fail for the wrong reason without this.
    QVERIFY(activate(w));
    evaluate(w, QStringLiteral("1+2"));
    // The cursor is put in place last, as it needs the formula to be in the box already.
    put_cursor(w, 1);

    action(*test);
    // A check inside the action returns from the action only.
    if (QTest::currentTestFailed()) return;

    QCOMPARE(QApplication::focusWidget(), w.formula.editor);
    QCOMPARE(w.formula.editor->toPlainText(), formula);
    QCOMPARE(w.formula.editor->textCursor().position(), cursor);
    // What is typed next goes into the formula, where the cursor stands.
    QTest::keyClick(QApplication::focusWidget(), 'R');
    // For the row "Insérer", "13+2" with the cursor at 2 becomes "13R+2". This proves that the box
    // really takes the keys, not merely that it is reported as focused.
    QCOMPARE(w.formula.editor->toPlainText(), QString(formula).insert(cursor, u'R'));
}

// Changing the flags of a visible window makes Qt hide it, and showing it again can cost the focus
// or the cursor. The test therefore looks at both after each toggle.
void DailyUseTest::toggling_always_on_top_keeps_focus_and_cursor() {
    auto test = open_window();
    MainWindow& w = *test->window;
    QVERIFY(activate(w));
    QTest::keyClicks(w.formula.editor, QStringLiteral("12+3"));
    put_cursor(w, 2);
    for (int round = 0; round < 2; ++round) {
        click(w.options.stay_on_top);
        // The window's own focusWidget() is asked, not the application's: it remembers the focused
        // child even while the window is not active.
        QCOMPARE(w.root->focusWidget(), w.formula.editor);
        QCOMPARE(w.formula.editor->textCursor().position(), 2);
    }
    // From the keyboard the check box keeps the focus it was given.
    w.options.stay_on_top->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.options.stay_on_top, Qt::Key_Space);
    // The option has to start checked: two clicks uncheck it and check it again, then Space
    // unchecks it.
    QVERIFY(!w.options.stay_on_top->isChecked());
    QCOMPARE(w.root->focusWidget(), w.options.stay_on_top);
    QCOMPARE(w.formula.editor->textCursor().position(), 2);
}

void DailyUseTest::closed_pickers_insert_nothing_data() {
    QTest::addColumn<Action>("action");
    // Wraps one gesture so that it is done on each of the two pickers in turn. `act` is captured
    // by value because the Action outlives this slot's locals.
    const auto on_both = [](std::function<void(QComboBox*)> act) {
        return Action([act](TestWindow& t) {
            for (QComboBox* picker : {t.window->pickers.functions, t.window->pickers.variables}) {
                picker->setFocus(Qt::TabFocusReason);
                act(picker);
            }
        });
    };
    QTest::newRow("wheel down") << on_both([](QComboBox* p) { turn_wheel(p, 1); });
    QTest::newRow("wheel up") << on_both([](QComboBox* p) { turn_wheel(p, -1); });
    // The focus is put in the formula box first, so the picker gets the wheel without having the
    // keyboard.
    QTest::newRow("wheel on an unfocused picker") << Action([](TestWindow& t) {
        t.window->formula.editor->setFocus();
        turn_wheel(t.window->pickers.functions, 2);
    });
    // A plain QComboBox changes its entry on these keys while closed: the paging keys move through
    // the list, and a letter jumps to an entry that begins with it, as R does to "RM1".
    for (Qt::Key key : {Qt::Key_PageDown, Qt::Key_End, Qt::Key_Home, Qt::Key_R, Qt::Key_A})
        QTest::addRow("key %s", qPrintable(QKeySequence(key).toString()))
            << on_both([key](QComboBox* p) { QTest::keyClick(p, key); });
    // Opens the list, moves to another entry and gives up. Moving the highlight alone must count
    // as no choice.
    QTest::newRow("down then escape") << on_both([](QComboBox* p) {
        QTest::keyClick(p, Qt::Key_Down);
        QVERIFY(p->view()->isVisible());
        QTest::keyClick(p->view(), Qt::Key_Down);
        QTest::keyClick(p->view(), Qt::Key_Escape);
        // Waits instead of checking once, as the list may need the event loop to finish closing.
        QTRY_VERIFY(!p->view()->isVisible());
    });
}

void DailyUseTest::closed_pickers_insert_nothing() {
    QFETCH(Action, action);
    auto test = open_window(
        [](const QDir& dir) { write_file(dir, QStringLiteral("MEMOIRE.TXT"), "1\n2\n3\n"); });
    MainWindow& w = *test->window;
    QVERIFY(activate(w));
    evaluate(w, QStringLiteral("2+3"));
    // The middle entry shown, so that every direction could change it.
    w.pickers.functions->setCurrentIndex(1);
    // setCurrentIndex() does not emit QComboBox::activated, which stands for a choice by the user.
    // The formula check below would also notice if either of these two calls inserted something.
    w.pickers.variables->setCurrentIndex(1);
    action(*test);
    // A check inside the action returns from the action only.
    if (QTest::currentTestFailed()) return;
    // The evaluated "2+3" must survive with its result, and both pickers must still show the entry
    // at index 1.
    QCOMPARE(w.formula.editor->toPlainText(), QStringLiteral("2+3"));
    QCOMPARE(result_text(w), QStringLiteral("Résultat : 5.0"));
    QCOMPARE(w.pickers.functions->currentIndex(), 1);
    QCOMPARE(w.pickers.variables->currentIndex(), 1);
}

void DailyUseTest::a_click_in_the_open_list_inserts() {
    auto test = open_window(
        [](const QDir& dir) { write_file(dir, QStringLiteral("MEMOIRE.TXT"), "1\n2\n3\n"); });
    MainWindow& w = *test->window;
    QVERIFY(activate(w));
    // Rows count from 0, so row 2 is the third entry, RM3.
    QVERIFY(click_entry(w.pickers.variables, 2));
    QCOMPARE(w.formula.editor->toPlainText(), QStringLiteral("RM3"));
    // The entry already shown inserts again when chosen again.
    QVERIFY(click_entry(w.pickers.variables, 2));
    QCOMPARE(w.formula.editor->toPlainText(), QStringLiteral("RM3RM3"));
}

// Starting point: "2+3" was typed and evaluated; the clipboard holds "*4".
void DailyUseTest::user_edits_through_the_box_clear_the_result_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("formula");
    // Builds an action that triggers one entry of the box's own context menu. The selection comes
    // before the menu, because Qt decides which entries are enabled when it creates the menu:
    // without a selection, cut and delete would be greyed.
    const auto menu_action = [](const char* name, bool select_all) {
        return Action([name, select_all](TestWindow& t) {
            QPlainTextEdit* box = t.window->formula.editor;
            if (select_all) box->selectAll();
            // createStandardContextMenu() hands the menu over to the caller, which must delete it.
            std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
            QAction* action = context_menu_action(menu.get(), name);
            QVERIFY2(action && action->isEnabled(), name);
            action->trigger();
        });
    };
    // After typing, the cursor stands at the end, so pasting "*4" gives "2+3*4".
    QTest::newRow("paste from the menu")
        << menu_action("edit-paste", false) << QStringLiteral("2+3*4");
    QTest::newRow("cut from the menu") << menu_action("edit-cut", true) << QString();
    QTest::newRow("delete from the menu") << menu_action("edit-delete", true) << QString();
    // Qt merges characters typed in a row into one undo step, so a single undo empties the box.
    QTest::newRow("undo from the menu") << menu_action("edit-undo", false) << QString();
    // Plays a drop as the platform would deliver it: enter, move, then drop, to the viewport,
    // which is the widget that receives drags. The events hold only a pointer to `dropped`, which
    // must live until the last of them is handled.
    QTest::newRow("text dropped") << Action([](TestWindow& t) {
        QWidget* target = t.window->formula.editor->viewport();
        QMimeData dropped;
        dropped.setText(QStringLiteral("*4"));
        // Two pixels in from the bottom right corner lies past the text, so the drop lands at its
        // end.
        const QPointF end = QPointF(target->rect().bottomRight()) - QPointF(2, 2);
        QDragEnterEvent enter(end.toPoint(), Qt::CopyAction, &dropped, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(end.toPoint(), Qt::CopyAction, &dropped, Qt::LeftButton,
                            Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent drop(end, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }) << QStringLiteral("2+3*4");
}

void DailyUseTest::user_edits_through_the_box_clear_the_result() {
    QFETCH(Action, action);
    QFETCH(QString, formula);
    auto test = open_window();
    MainWindow& w = *test->window;
    // The formula is typed, not set by code, so that the undo row has a step to undo.
    QTest::keyClicks(w.formula.editor, QStringLiteral("2+3"));
    click(w.formula_buttons.evaluate);
    QCOMPARE(result_text(w), QStringLiteral("Résultat : 5.0"));
    // Makes sure the button was enabled beforehand; without this the later check that it is
    // disabled would prove nothing.
    QVERIFY(w.result.copy->isEnabled());
    QGuiApplication::clipboard()->setText(QStringLiteral("*4"));

    action(*test);
    // A check inside the action returns from the action only.
    if (QTest::currentTestFailed()) return;

    // Whatever the way of editing, the old result no longer belongs to the formula: the line
    // empties, and copying and saving to memory are switched off.
    QCOMPARE(w.formula.editor->toPlainText(), formula);
    QVERIFY(result_text(w).isEmpty());
    QVERIFY(!w.result.copy->isEnabled());
    for (QPushButton* save : w.memory.save_buttons) QVERIFY(!save->isEnabled());
}

void DailyUseTest::ctrl_enter_evaluates_and_enter_does_not_data() {
    // Keys and modifiers travel as int and are cast back in the test, which spares registering the
    // Qt enums as column types.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("formula");
    const QString five = QStringLiteral("Résultat : 5.0");
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << five
                                 << QStringLiteral("2+3");
    QTest::newRow("Ctrl+keypad Enter")
        << int(Qt::Key_Enter) << int(Qt::ControlModifier | Qt::KeypadModifier) << five
        << QStringLiteral("2+3");
    // Without Ctrl the key adds a line to the formula and evaluates nothing.
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << QString()
                            << QStringLiteral("2+3\n");
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << QString()
                                  << QStringLiteral("2+3\n");
    // This combination does neither: it gives no result and no new line.
    QTest::newRow("Ctrl+Shift+Return")
        << int(Qt::Key_Return) << int(Qt::ControlModifier | Qt::ShiftModifier) << QString()
        << QStringLiteral("2+3");
}

void DailyUseTest::ctrl_enter_evaluates_and_enter_does_not() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, result);
    QFETCH(QString, formula);
    auto test = open_window();
    MainWindow& w = *test->window;
    // An earlier result makes the rows without evaluation meaningful. The key leaves the formula
    // alone in the Ctrl+Shift row and yet an empty line is expected, so the 7 must already be gone
    // once set_formula() has replaced the text.
    evaluate(w, QStringLiteral("7"));
    set_formula(w, QStringLiteral("2+3"));
    QTest::keyClick(w.formula.editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(result_text(w), result);
    QCOMPARE(formula_box_text(w.formula), formula);
}

void DailyUseTest::enter_presses_a_focused_button_and_opens_the_link() {
    // Tab skips disabled widgets. All five slots are filled so that the recall buttons can be part
    // of the walk.
    auto test = open_window(
        [](const QDir& dir) { write_file(dir, QStringLiteral("MEMOIRE.TXT"), "1\n2\n3\n4\n5\n"); });
    MainWindow& w = *test->window;
    QVERIFY(activate(w));
    set_formula(w, QStringLiteral("2+3"));
    press_with_keyboard(w.formula_buttons.evaluate);
    QCOMPARE(result_text(w), QStringLiteral("Résultat : 5.0"));

    // Tab types a tab in the formula box; Ctrl+Tab leaves it, and Tab then goes through
    // every control as they are read, down to the link.
    QTest::keyClick(w.formula.editor, Qt::Key_Tab);
    QCOMPARE(w.formula.editor->toPlainText(), QStringLiteral("2+3\t"));
    QCOMPARE(result_text(w), QString());
    // The typed tab cleared the result, so the formula, now "2+3" and a tab, is evaluated again;
    // otherwise the copy and save buttons could not take the focus.
    press_with_keyboard(w.formula_buttons.evaluate);
    // Ctrl+Tab leaves the result shown: the result line, the copy button and M1 to M5 are
    // reached with it.
    std::vector<QWidget*> order{w.options.two_decimals,
                                w.options.thousand_separator,
                                w.options.stay_on_top,
                                w.options.logging,
                                w.formula_buttons.evaluate,
                                w.formula_buttons.reuse,
                                w.formula_buttons.insert_result,
                                w.formula_buttons.clear,
                                w.result.line.view,
                                w.result.copy,
                                w.log.clear,
                                w.log.view,
                                w.edit_button,
                                w.pickers.functions,
                                w.pickers.variables};
    // The save buttons come before the recall buttons, all of one group before the other, not slot
    // by slot.
    order.insert(order.end(), w.memory.save_buttons.begin(), w.memory.save_buttons.end());
    order.insert(order.end(), w.memory.recall_buttons.begin(), w.memory.recall_buttons.end());
    order.push_back(w.memory.clear);
    order.push_back(w.link);
    QTest::keyClick(w.formula.editor, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(result_text(w), QStringLiteral("Résultat : 5.0"));
    // The focus is checked before each Tab, and no Tab follows the last widget, so the walk ends
    // with the link focused, ready for Return.
    for (std::size_t i = 0; i < order.size(); ++i) {
        QCOMPARE(QApplication::focusWidget(), order[i]);
        if (i + 1 < order.size()) QTest::keyClick(order[i], Qt::Key_Tab);
    }
    QTest::keyClick(w.link, Qt::Key_Return);
    QCOMPARE(test->desktop->opened,
             QList<QUrl>{QUrl(QStringLiteral("https://velmora.example/?page_id=12617"))});
    // Ctrl+Shift+Tab leaves the box backwards.
    w.formula.editor->setFocus(Qt::TabFocusReason);
    // Shift turns Tab into Key_Backtab, so the simulated key must be that one. The formula is then
    // compared to show that no tab was typed on the way out.
    QTest::keyClick(w.formula.editor, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(QApplication::focusWidget() != w.formula.editor);
    QCOMPARE(w.formula.editor->toPlainText(), QStringLiteral("2+3\t"));
}

void DailyUseTest::history_walks_through_the_evaluated_formulas() {
    auto test = open_window();
    MainWindow& w = *test->window;
    // One step through the history, Ctrl+Up for older and Ctrl+Down for newer, giving the text
    // then in the box.
    const auto walk = [&w](Qt::Key key) {
        QTest::keyClick(w.formula.editor, key, Qt::ControlModifier);
        return w.formula.editor->toPlainText();
    };
    QCOMPARE(walk(Qt::Key_Up), QString());  // nothing evaluated yet
    // A formula repeated right after itself is kept once, while one that comes back later is kept
    // again. These five evaluations therefore leave 1+1, 2+2, (3, 2+2, and the unfinished "(3" is
    // remembered too.
    for (const char* formula : {"1+1", "2+2", "2+2", "(3", "2+2"}) {
        set_formula(w, QString::fromUtf8(formula));
        QTest::keyClick(w.formula.editor, Qt::Key_Return, Qt::ControlModifier);
    }
    QCOMPARE(result_text(w), QStringLiteral("Résultat : 4.0"));
    // A draft never evaluated: walking back must not lose it, and walking forward past the newest
    // formula must bring it back.
    set_formula(w, QStringLiteral("brouillon"));
    QCOMPARE(walk(Qt::Key_Up), QStringLiteral("2+2"));
    QCOMPARE(walk(Qt::Key_Up), QStringLiteral("(3"));
    QCOMPARE(walk(Qt::Key_Up), QStringLiteral("2+2"));
    QCOMPARE(walk(Qt::Key_Up), QStringLiteral("1+1"));
    QCOMPARE(walk(Qt::Key_Up), QStringLiteral("1+1"));  // the oldest stays
    // The cursor stands at the end of the formula shown, position 3 of "1+1".
    QCOMPARE(w.formula.editor->textCursor().position(), 3);
    QCOMPARE(walk(Qt::Key_Down), QStringLiteral("2+2"));
    QCOMPARE(walk(Qt::Key_Down), QStringLiteral("(3"));
    QCOMPARE(walk(Qt::Key_Down), QStringLiteral("2+2"));
    QCOMPARE(walk(Qt::Key_Down), QStringLiteral("brouillon"));
    QCOMPARE(walk(Qt::Key_Down), QStringLiteral("brouillon"));
    // Each step can be undone; a change by the user starts the walk again from the newest.
    QCOMPARE(walk(Qt::Key_Up), QStringLiteral("2+2"));
    QTest::keyClick(w.formula.editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.formula.editor->toPlainText(), QStringLiteral("brouillon"));
    // An evaluation of a shown formula puts it last again.
    QCOMPARE(walk(Qt::Key_Up), QStringLiteral("2+2"));
    QCOMPARE(walk(Qt::Key_Up), QStringLiteral("(3"));
    // The walk stood on "(3". Evaluating it adds a new last entry and leaves the older one in
    // place, so going back now gives (3, 2+2, (3.
    QTest::keyClick(w.formula.editor, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(walk(Qt::Key_Up), QStringLiteral("(3"));
    QCOMPARE(walk(Qt::Key_Up), QStringLiteral("2+2"));
    QCOMPARE(walk(Qt::Key_Up), QStringLiteral("(3"));
}

// Works on FormulaHistory directly, without a window, as the limits would take hundreds of
// evaluations to reach.
void DailyUseTest::history_forgets_the_oldest_formulas() {
    // step_back() gives an empty optional once there is nothing older, which ends the loop. Three
    // characters of each formula are enough to tell them apart and keep failure messages short.
    const auto walk_back = [](FormulaHistory& history) {
        QStringList shown;
        while (std::optional<QString> formula = step_back(history, QString()))
            shown.append(formula->left(3));
        return shown;
    };
    FormulaHistory many;
    // 201 formulas against a limit of 200: "1" is dropped, leaving "201" as the newest and "2" as
    // the oldest.
    for (int i = 1; i <= 201; ++i) remember_formula(many, QString::number(i));
    const QStringList kept = walk_back(many);
    QCOMPARE(kept.size(), 200);
    QCOMPARE(kept.first(), QStringLiteral("201"));
    QCOMPARE(kept.last(), QStringLiteral("2"));
    // Three formulas of 400 000 characters: the oldest goes, the newest always stays.
    FormulaHistory long_ones;
    // The total length is limited as well. Three formulas make 1 200 000 characters, which is too
    // many; the two newest make 800 000, which fits.
    for (char digit : {'1', '2', '3'})
        remember_formula(long_ones, QString(400'000, QLatin1Char(digit)));
    QCOMPARE(walk_back(long_ones), (QStringList{QStringLiteral("333"), QStringLiteral("222")}));
    FormulaHistory huge;
    // Longer than the total allowed, yet kept, as the newest formula is exempt from that limit.
    remember_formula(huge, QString(1'500'000, u'9'));
    QCOMPARE(walk_back(huge).size(), 1);
}

void DailyUseTest::buttons_explain_themselves_and_keep_their_names() {
    auto test = open_window();
    MainWindow& w = *test->window;
    // The accessible name is what a screen reader speaks, so these texts are part of the
    // interface: a changed label must be changed here too.
    const std::vector<std::pair<QWidget*, QString>> named{
        {w.formula_buttons.evaluate, QStringLiteral("Evaluer")},
        {w.formula_buttons.reuse, QStringLiteral("Réutiliser le résultat()")},
        {w.formula_buttons.insert_result, QStringLiteral("Insérer le dernier résultat")},
        {w.formula_buttons.clear, QStringLiteral("RAZ formule")},
        {w.result.copy, QStringLiteral("Copier le résultat")},
        {w.log.clear, QStringLiteral("Effacer le journal")},
        {w.log.view, QStringLiteral("Afficher le journal")},
        {w.edit_button, QStringLiteral("Éditer les variables et fonctions personnalisées")},
        {w.memory.save_buttons[0],
         QStringLiteral("M1 : enregistrer le résultat dans la mémoire 1")},
        {w.memory.save_buttons[4],
         QStringLiteral("M5 : enregistrer le résultat dans la mémoire 5")},
        {w.memory.recall_buttons[0], QStringLiteral("RM1 : insérer la mémoire 1")},
        {w.memory.recall_buttons[4], QStringLiteral("RM5 : insérer la mémoire 5")},
        {w.memory.clear, QStringLiteral("RAZ M")},
        {w.link, QStringLiteral("Plus d'infos sur velmora.example")},
        {w.formula.editor, QStringLiteral("Formule de calcul")},
        {w.result.line.view, QStringLiteral("Ligne de résultat")},
        {w.pickers.functions, QStringLiteral("Fonctions")},
        {w.pickers.variables, QStringLiteral("Variables")},
        {w.options.two_decimals, QStringLiteral("Deux décimales")},
        {w.options.thousand_separator, QStringLiteral("Séparateur de milliers")},
        {w.options.stay_on_top, QStringLiteral("Afficher l'appli en premier plan")},
        {w.options.logging, QStringLiteral("Journalisation des calculs")},
    };
    for (const auto& [widget, name] : named) {
        QCOMPARE(widget->accessibleName(), name);
        if (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QComboBox*>(widget) ||
            widget == w.link) {
            // One short sentence.
            const QString tip = widget->toolTip();
            // A single full stop, at the very end, is how "one sentence" is checked. A tip can
            // therefore hold neither a decimal point nor a site name.
            QVERIFY2(tip.endsWith(u'.') && tip.count(u'.') == 1 && tip.size() < 80,
                     qPrintable(name + QStringLiteral(": ") + tip));
        }
    }
    QVERIFY(w.formula_buttons.evaluate->toolTip().contains(QStringLiteral("Ctrl+Entrée")));
    // Index 3 is memory 4: the tips count from 1, the arrays from 0.
    QVERIFY(w.memory.save_buttons[3]->toolTip().contains(u'4'));
    QVERIFY(w.memory.recall_buttons[3]->toolTip().contains(u'4'));
}

void DailyUseTest::the_window_waits_for_the_editor_without_closing() {
    auto test = open_window();
    MainWindow& w = *test->window;
    QVERIFY(activate(w));
    // The log is written beforehand so that the log button has a file to open.
    write_file(test->dir(), QStringLiteral("JOURNALISATION.TXT"), "1 = 1\n");
    QList<bool> closed;
    QStringList formula_during_runs;
    // Runs while the window waits for the editor, once for each of the two runs below. It tries to
    // close the window, type and evaluate, and notes the outcome instead of checking it here,
    // since a failed check would leave only this lambda. It refers to locals of the test, so it
    // must not be called after the test returns.
    test->while_editing = [&](const QString&) {
        closed.append(w.root->close());
        // Keys and clicks meanwhile do nothing.
        QTest::keyClicks(w.formula.editor, QStringLiteral("9"));
        click(w.formula_buttons.evaluate);
        formula_during_runs.append(w.formula.editor->toPlainText() + result_text(w));
    };
    click(w.edit_button);
    press_with_keyboard(w.log.view);
    // The controls stay as they were: greying each of them tells screen readers of every
    // one, twice, a flood in which Orca drops the failure that follows.
    QCOMPARE(test->desktop->enabled_during_runs, (QList<bool>{true, true}));
    // Formula and result line are joined into one text per run, so an empty string shows that
    // neither the "9" nor the click got through.
    QCOMPARE(formula_during_runs, (QStringList{QString(), QString()}));
    QCOMPARE(closed, (QList<bool>{false, false}));
    QVERIFY(w.root->isVisible());
    QVERIFY(w.root->isEnabled());
    QCOMPARE(w.root->focusWidget(), w.formula.editor);
    // Once the editor is gone the window closes again.
    test->while_editing = {};
    QVERIFY(w.root->close());
}

void DailyUseTest::desktop_failures_are_told_on_the_result_line() {
    auto test = open_window();
    MainWindow& w = *test->window;
    // Both launches are made to fail, so each step below must end in a sentence on the result
    // line.
    test->desktop->editor_starts = false;
    test->desktop->browser_opens = false;
    const std::vector<std::pair<Action, QString>> steps{
        {[](TestWindow& t) { click(t.window->edit_button); },
         QStringLiteral("L'éditeur de texte n'a pas pu être lancé.")},
        {[](TestWindow& t) { click(t.window->log.view); },
         QStringLiteral("L'éditeur de texte n'a pas pu être lancé.")},
        {[](TestWindow& t) { QTest::mouseClick(t.window->link, Qt::LeftButton); },
         QStringLiteral("Le navigateur n'a pas pu être ouvert.")},
    };
    for (const auto& [step, sentence] : steps) {
        evaluate(w, QStringLiteral("2+3"));  // logs, so that the log exists
        step(*test);
        // The evaluation before each step put "5.0" on the line, so a sentence left from the
        // previous step cannot pass for a new one.
        QCOMPARE(result_text(w), sentence);
        QCOMPARE(w.result.line.colour, Colour::red);
        // The sentence replaces only the text shown: the result can still be copied and saved. The
        // window must also still stay on top after the failed launch.
        QVERIFY(w.result.copy->isEnabled());
        QVERIFY(w.memory.save_buttons[0]->isEnabled());
        QVERIFY(w.root->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
    // The pickers were refreshed all the same after the failed edit.
    QCOMPARE(w.pickers.functions->currentText(), QStringLiteral("Calcul_TTC[Base;Taux]"));
}

void DailyUseTest::the_window_has_its_icon() {
    auto test = open_window();
    const QIcon icon = test->window->root->windowIcon();
    QVERIFY(!icon.isNull());
    // QIcon::pixmap() may give a smaller image than asked for but does not enlarge one, so pixel
    // (32, 32) is the centre only if the icon can supply 64 by 64.
    const QImage drawn = icon.pixmap(QSize(64, 64)).toImage();
    QVERIFY(!drawn.isNull());
    // Drawn, not blank: its centre is opaque.
    QCOMPARE(qAlpha(drawn.pixel(32, 32)), 255);
}

// Supplies main() with a QApplication and runs the slots. The .moc include after it is needed
// because a class with Q_OBJECT is defined in a .cpp file; without it the meta-object code would
// be missing at link time.
QTEST_MAIN(DailyUseTest)
#include "daily_use_test.moc"
