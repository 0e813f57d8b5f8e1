/*
 * Works the window through key presses, focus moves and Qt's accessibility interfaces, and checks
 * the result line, the clipboard, the focused widget and what a screen reader would be told. Other
 * tests cover how started programs report success, how the pickers reread their definitions file
 * and how the layout reacts to resizing. Tests that depend on focus call activate first, because
 * Qt reports no focus widget while none of its windows is active. The fixture's desktop object
 * records opened pages and can refuse to start the editor, so those outcomes are checked through
 * it.
 */
#include "window/desktop_launchers.h"
#include "window_fixture.h"

#include "tests/platform_expectations.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QScreen>
#include <QTextBlock>
#include <QWindow>

using namespace velmora;
using namespace velmora::test_support;

using Action = std::function<void(TestWindow&)>;
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(velmora::ProgramCommand)

// The window as a keyboard-only user and a screen reader meet it.
class KeyboardAccessTest : public QObject {
    Q_OBJECT

  private slots:
    void keys_that_leave_the_box_keep_the_result_data();
    void keys_that_leave_the_box_keep_the_result();
    void a_keyboard_user_copies_and_saves_the_result();
    void ctrl_c_copies_the_result_unless_text_is_selected();
    void escape_empties_the_box_and_can_be_undone();
    void escape_on_an_open_picker_only_closes_its_list();
    void focus_is_reported_after_every_action_data();
    void focus_is_reported_after_every_action();
    void launchers_read_the_exit_status_data();
    void launchers_read_the_exit_status();
    void a_browser_refusal_arriving_later_is_shown();
    void pickers_follow_the_definitions_file_data();
    void pickers_follow_the_definitions_file();
    void controls_tell_screen_readers_what_they_show();
    void the_link_is_a_link_that_can_be_pressed();
    void the_result_line_is_reached_and_read_from_the_keyboard();
    void the_formula_box_grows_with_the_window();
    void the_smallest_window_shows_whole_formula_lines();
};

namespace {

// Ends the whole program when there is no interface, so callers can chain calls without a null
// test. Qt owns the returned interface; it must not be deleted.
QAccessibleInterface* accessible(QObject* object) {
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(object);
    if (interface == nullptr) qFatal("no accessible interface");
    return interface;
}

QString accessible_name(QObject* object) {
    return accessible(object)->text(QAccessible::Name);
}

// Starts a program that ends with `status`, on every system.
ProgramCommand ending_with(int status, bool status_tells) {
    // The shell does nothing but exit with the given code, for example sh -c "exit 3" or cmd /c
    // "exit 3". The last field says whether that code counts as an answer, and the launcher table
    // uses both settings.
    const QString code = QString::number(status);
    return on_this_platform(ProgramCommand{QStringLiteral("cmd"),
                                           {QStringLiteral("/c"), QStringLiteral("exit ") + code},
                                           status_tells},
                            ProgramCommand{QStringLiteral("sh"),
                                           {QStringLiteral("-c"), QStringLiteral("exit ") + code},
                                           status_tells});
}

// Widgets may sit in different parents, so their positions can be compared only after conversion
// to the window's coordinates.
QPoint top_of(const MainWindow& w, const QWidget* widget) {
    return place_in_window(w, widget).topLeft();
}

}  // namespace

// Starting point of every row: "2+3" typed and evaluated with Ctrl+Enter, the cursor at its
// end, the result shown.
void KeyboardAccessTest::keys_that_leave_the_box_keep_the_result_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("leaves");
    QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << true;
    // Qt delivers Tab with Shift held as Key_Backtab, so sending Key_Tab with Shift would not
    // imitate a real press.
    QTest::newRow("Ctrl+Shift+Tab")
        << int(Qt::Key_Backtab) << int(Qt::ControlModifier | Qt::ShiftModifier) << true;
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << true;
    // A modifier pressed alone may be the start of a shortcut, so it must neither move the focus
    // nor touch the result.
    QTest::newRow("Ctrl alone") << int(Qt::Key_Control) << int(Qt::ControlModifier) << false;
    QTest::newRow("Alt alone") << int(Qt::Key_Alt) << int(Qt::AltModifier) << false;
}

void KeyboardAccessTest::keys_that_leave_the_box_keep_the_result() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, leaves);
    auto test = open_window();
    MainWindow& w = *test->window;
    QVERIFY(activate(w));
    QTest::keyClicks(w.formula.editor, QStringLiteral("2+3"));
    QTest::keyClick(w.formula.editor, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(result_text(w), QStringLiteral("Résultat : 5.0"));

    QTest::keyClick(w.formula.editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(result_text(w), QStringLiteral("Résultat : 5.0"));
    QVERIFY(w.result.copy->isEnabled());
    for (QPushButton* save : w.memory.save_buttons) QVERIFY(save->isEnabled());
    QCOMPARE(QApplication::focusWidget() != w.formula.editor, leaves);
    // QPlainTextEdit takes Tab as a character by default; the text must not have gained one.
    QCOMPARE(w.formula.editor->toPlainText(), QStringLiteral("2+3"));
}

// Without the mouse: type, evaluate, reach "Copier le résultat" and M1 with Tab and press
// them with Space and Enter.
void KeyboardAccessTest::a_keyboard_user_copies_and_saves_the_result() {
    auto test = open_window();
    MainWindow& w = *test->window;
    QVERIFY(activate(w));
    // Known content, so that a copy that does nothing can't pass on text left in the clipboard
    // earlier.
    QGuiApplication::clipboard()->setText(QStringLiteral("avant"));
    // Typed with a decimal comma. The line shows 1 234.5, the clipboard gets 1234,5 and the memory
    // 1234.5: three formats of one value, each checked below.
    QTest::keyClicks(w.formula.editor, QStringLiteral("1234,5*1"));
    QTest::keyClick(w.formula.editor, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(result_text(w), QStringLiteral("Résultat : 1 234.5"));

    QTest::keyClick(w.formula.editor, Qt::Key_Tab, Qt::ControlModifier);
    int presses = 0;
    // The limit of 30 presses ends the walk if the button can't be reached; the comparison after
    // the loop then reports the failure. The test depends on no exact number of stops on the way.
    while (QApplication::focusWidget() != w.result.copy && presses++ < 30)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.result.copy);
    QTest::keyClick(w.result.copy, Qt::Key_Space);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1234,5"));

    QTest::keyClick(w.formula.editor, Qt::Key_Tab, Qt::ControlModifier);
    presses = 0;
    while (QApplication::focusWidget() != w.memory.save_buttons[0] && presses++ < 30)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.memory.save_buttons[0]);
    QTest::keyClick(w.memory.save_buttons[0], Qt::Key_Return);
    QCOMPARE(w.memory.slot_labels[0]->text(), QStringLiteral("1234.5"));
    QCOMPARE(result_text(w), QStringLiteral("Résultat : 1 234.5"));
    // Saving hands the focus back to the formula box, so typing can go on without another walk.
    QCOMPARE(QApplication::focusWidget(), w.formula.editor);
}

void KeyboardAccessTest::ctrl_c_copies_the_result_unless_text_is_selected() {
    auto test = open_window();
    MainWindow& w = *test->window;
    QVERIFY(activate(w));
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("avant"));
    QTest::keyClicks(w.formula.editor, QStringLiteral("1/3"));
    QTest::keyClick(w.formula.editor, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(w.formula.editor, Qt::Key_C, Qt::ControlModifier);
    // The copy follows the display, with two decimals, but uses a comma; the full value isn't
    // copied.
    QCOMPARE(clipboard->text(), QStringLiteral("0,33"));
    QCOMPARE(result_text(w), QStringLiteral("Résultat : 0.33"));
    QVERIFY(w.result.copy->isEnabled());

    // A selection is copied as the box always copies it.
    QTest::keyClick(w.formula.editor, Qt::Key_Home, Qt::ShiftModifier);
    // Shift+Home has selected the formula, so the same shortcut now copies 1/3 and not the result.
    QTest::keyClick(w.formula.editor, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QStringLiteral("1/3"));

    // An error is no result: nothing is copied.
    clipboard->setText(QStringLiteral("avant"));
    // End drops the selection, so /0 is added to the text and gives 1/3/0; with the selection
    // still there it would replace the formula.
    QTest::keyClick(w.formula.editor, Qt::Key_End);
    QTest::keyClicks(w.formula.editor, QStringLiteral("/0"));
    QTest::keyClick(w.formula.editor, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(result_text(w), QStringLiteral("Erreur : Division par zéro détectée"));
    QTest::keyClick(w.formula.editor, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QStringLiteral("avant"));
    QCOMPARE(result_text(w), QStringLiteral("Erreur : Division par zéro détectée"));
}

void KeyboardAccessTest::escape_empties_the_box_and_can_be_undone() {
    auto test = open_window();
    MainWindow& w = *test->window;
    QVERIFY(activate(w));
    QTest::keyClicks(w.formula.editor, QStringLiteral("(1+2"));
    QTest::keyClick(w.formula.editor, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(marked_positions(w.formula.marks).size(), std::size_t{1});
    // Typing the missing parenthesis keeps the mark while the next evaluation succeeds, so Escape
    // meets a result and a mark together.
    QTest::keyClick(w.formula.editor, Qt::Key_End);
    QTest::keyClick(w.formula.editor, Qt::Key_ParenRight);
    QTest::keyClick(w.formula.editor, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(result_text(w), QStringLiteral("Résultat : 3.0"));

    QTest::keyClick(w.formula.editor, Qt::Key_Escape);
    // As "RAZ formule": box, marks and result line emptied, the copy button disabled.
    QVERIFY(w.formula.editor->toPlainText().isEmpty());
    QVERIFY(marked_positions(w.formula.marks).empty());
    QVERIFY(result_text(w).isEmpty());
    QVERIFY(!w.result.copy->isEnabled());
    QVERIFY(w.memory.save_buttons[0]->isEnabled());
    QCOMPARE(QApplication::focusWidget(), w.formula.editor);

    // One undo brings back the whole text. The emptying must therefore be an edit in the undo
    // history; QPlainTextEdit's setPlainText and clear would wipe that history.
    QTest::keyClick(w.formula.editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.formula.editor->toPlainText(), QStringLiteral("(1+2)"));
}

void KeyboardAccessTest::escape_on_an_open_picker_only_closes_its_list() {
    auto test =
        open_window([](const QDir& dir) { write_file(dir, QStringLiteral("MEMOIRE.TXT"), "7\n"); });
    MainWindow& w = *test->window;
    QVERIFY(activate(w));
    QTest::keyClicks(w.formula.editor, QStringLiteral("2+3"));
    QTest::keyClick(w.formula.editor, Qt::Key_Return, Qt::ControlModifier);
    for (QComboBox* picker : {w.pickers.functions, w.pickers.variables}) {
        // Opened with the mouse, so that the formula box keeps the keyboard behind the list.
        picker->showPopup();
        // Popups may open and close with a delay, so their visibility is polled instead of read
        // once.
        QTRY_VERIFY(picker->view()->isVisible());
        // The same key empties the box and the result when it reaches the editor, so the two
        // checks after the list closes show that it went no further.
        QTest::keyClick(picker->view(), Qt::Key_Escape);
        QTRY_VERIFY(!picker->view()->isVisible());
        QCOMPARE(w.formula.editor->toPlainText(), QStringLiteral("2+3"));
        QCOMPARE(result_text(w), QStringLiteral("Résultat : 5.0"));
    }
}

void KeyboardAccessTest::focus_is_reported_after_every_action_data() {
    QTest::addColumn<Action>("action");
    QTest::newRow("always on top off")
        << Action([](TestWindow& t) { click(t.window->options.stay_on_top); });
    QTest::newRow("always on top off and on") << Action([](TestWindow& t) {
        click(t.window->options.stay_on_top);
        click(t.window->options.stay_on_top);
    });
    QTest::newRow("edit definitions")
        << Action([](TestWindow& t) { click(t.window->edit_button); });
    // The fixture's editor refuses to start; the focus has to be in the box after a failure just
    // as after a success.
    QTest::newRow("edit definitions, editor refused") << Action([](TestWindow& t) {
        t.desktop->editor_starts = false;
        click(t.window->edit_button);
    });
    QTest::newRow("view log") << Action([](TestWindow& t) {
        write_file(t.dir(), QStringLiteral("JOURNALISATION.TXT"), "1 = 1\n");
        click(t.window->log.view);
    });
    QTest::newRow("link") << Action(
        [](TestWindow& t) { QTest::mouseClick(t.window->link, Qt::LeftButton); });
    // The link is focused first, so the focus has to come back from it and not merely stay.
    QTest::newRow("link from the keyboard") << Action([](TestWindow& t) {
        t.window->link->setFocus(Qt::TabFocusReason);
        QTest::keyClick(t.window->link, Qt::Key_Return);
    });
}

// Active at once, with the formula box focused as a screen reader asks it, and still so
// once the window system has answered.
void KeyboardAccessTest::focus_is_reported_after_every_action() {
    QFETCH(Action, action);
    auto test = open_window();
    MainWindow& w = *test->window;
    QVERIFY(activate(w));
    // Leaves the cursor after 12, so that the 3 typed at the end also shows that the cursor didn't
    // move.
    QTest::keyClicks(w.formula.editor, QStringLiteral("12"));

    action(*test);

    for (int look = 0; look < 2; ++look) {
        QCOMPARE(QApplication::activeWindow(), w.root.get());
        QCOMPARE(QApplication::focusWidget(), w.formula.editor);
        // Qt's own idea of focus and the state told to assistive tools are separate answers, so
        // both are compared.
        QVERIFY(accessible(w.root.get())->state().active);
        QVERIFY(accessible(w.formula.editor)->state().focused);
        QCOMPARE(accessible(w.root.get())->focusChild(), accessible(w.formula.editor));
        // Looked at again after a while: a focus change the platform sends late must not
        // take the keyboard away. There is no event to await for a change that must not come.
        QTest::qWait(50);
    }
    // Sent to whatever widget has the focus and not to the editor by name: 123 appears only if
    // keys really arrive in the box.
    QTest::keyClick(QApplication::focusWidget(), '3');
    QCOMPARE(w.formula.editor->toPlainText(), QStringLiteral("123"));
}

void KeyboardAccessTest::launchers_read_the_exit_status_data() {
    QTest::addColumn<ProgramCommand>("command");
    QTest::addColumn<bool>("succeeded");
    QTest::newRow("launcher ends well") << ending_with(0, true) << true;
    // The same status 3 is a failure for a launcher whose status tells and a success for the
    // editor row below, where starting is enough.
    QTest::newRow("launcher found no program") << ending_with(3, true) << false;
    QTest::newRow("editor ends with any status") << ending_with(3, false) << true;
    // Nothing starts at all, so there is no status to read and the answer is false.
    QTest::newRow("program missing")
        << ProgramCommand{QStringLiteral("velmora-no-such-program"), {}, true} << false;
}

void KeyboardAccessTest::launchers_read_the_exit_status() {
    QFETCH(ProgramCommand, command);
    QFETCH(bool, succeeded);
    // The blocking and the reporting way of starting a program must give the same answer for each
    // row.
    QCOMPARE(desktop_launchers().run_and_wait(command), succeeded);
    // Empty until the callback runs, which keeps "no answer yet" apart from a reported false; the
    // wait below polls for it.
    std::optional<bool> reported;
    start_and_report(command, [&reported](bool opened) { reported = opened; });
    QTRY_VERIFY_WITH_TIMEOUT(reported.has_value(), 20000);
    QCOMPARE(*reported, succeeded);
    // The editor itself is started, whose status says nothing of the file.
    QVERIFY(!editor_command(QStringLiteral("F")).exit_status_tells_whether_opened);
    const QUrl page(QStringLiteral("https://velmora.example/?page_id=12617"));
    // A browser command is expected everywhere but on Windows, where browser_opener gives none.
    QCOMPARE(browser_opener(page).has_value(), on_this_platform(false, true));
}

void KeyboardAccessTest::a_browser_refusal_arriving_later_is_shown() {
    auto test = open_window();
    MainWindow& w = *test->window;
    // Receives the callback that the replaced launcher keeps without calling it, so the test
    // decides when the browser answers and what it says.
    std::function<void(bool)> answer;
    w.context.launchers.open_url = [&answer](const QUrl&, std::function<void(bool)> report) {
        answer = std::move(report);
    };
    evaluate(w, QStringLiteral("2+3"));
    QTest::mouseClick(w.link, Qt::LeftButton);
    QCOMPARE(result_text(w), QStringLiteral("Résultat : 5.0"));
    QVERIFY(answer);
    answer(false);
    QCOMPARE(result_text(w), QStringLiteral("Le navigateur n'a pas pu être ouvert."));
    QCOMPARE(w.result.line.colour, Colour::red);
    // An answer after the window is gone is dropped.
    QTest::mouseClick(w.link, Qt::LeftButton);
    // w refers to a destroyed window from here on and must not be used. Nothing is compared
    // afterwards: the late answer only has to return without touching the window.
    test->window.reset();
    answer(false);
}

// Starting point: VARIABLES.TXT holds A, B and F[x], MEMOIRE.TXT slot 1; the pickers show
// B and F[x]. The file is then changed behind the window's back.
void KeyboardAccessTest::pickers_follow_the_definitions_file_data() {
    QTest::addColumn<Action>("notice");
    QTest::addColumn<QByteArray>("definitions");
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<QString>("variable_shown");
    QTest::addColumn<QString>("function_shown");
    const Action evaluation([](TestWindow& t) { evaluate(*t.window, QStringLiteral("1+1")); });
    // The events are sent by hand, so the row doesn't depend on another window taking the focus;
    // the deactivation comes first to make a full change of state.
    const Action activation([](TestWindow& t) {
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(t.window->root.get(), &deactivate);
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(t.window->root.get(), &activate);
    });
    const QString rm1 = QStringLiteral("RM1");
    for (const auto& [name, notice] :
         {std::pair{"evaluation", evaluation}, std::pair{"activation", activation}}) {
        QTest::addRow("%s, B kept", name)
            << notice << QByteArray("C=3\nB=2\nF[x]=x\nG[y]=y\n")
            << QStringList{QStringLiteral("C"), QStringLiteral("B"), rm1} << QStringLiteral("B")
            << QStringLiteral("F[x]");
        // The shown entries B and F[x] no longer exist, so each picker falls back to its first
        // entry, A and G[y].
        QTest::addRow("%s, B gone", name)
            << notice << QByteArray("A=1\nG[y]=y\n") << QStringList{QStringLiteral("A"), rm1}
            << QStringLiteral("A") << QStringLiteral("G[y]");
        // The line A=1=2 can't be read as a definition, and that must not empty the pickers: the
        // earlier lists stay, RM1 included.
        QTest::addRow("%s, definitions broken", name)
            << notice << QByteArray("A=1=2\n")
            << QStringList{QStringLiteral("A"), QStringLiteral("B"), rm1} << QStringLiteral("B")
            << QStringLiteral("F[x]");
    }
}

void KeyboardAccessTest::pickers_follow_the_definitions_file() {
    QFETCH(Action, notice);
    QFETCH(QByteArray, definitions);
    QFETCH(QStringList, variables);
    QFETCH(QString, variable_shown);
    QFETCH(QString, function_shown);
    auto test = open_window([](const QDir& dir) {
        write_file(dir, QStringLiteral("VARIABLES.TXT"), "A=1\nB=2\nF[x]=x\n");
        write_file(dir, QStringLiteral("MEMOIRE.TXT"), "4\n");
    });
    MainWindow& w = *test->window;
    // Moves away from the first entry, so that B still being shown after a refill can't be
    // mistaken for a reset to the start.
    w.pickers.variables->setCurrentIndex(1);
    QCOMPARE(w.pickers.variables->currentText(), QStringLiteral("B"));
    QCOMPARE(w.pickers.functions->currentText(), QStringLiteral("F[x]"));
    // Written only now, after the window has read the first version, so the lists are out of date
    // until the notice comes.
    write_file(test->dir(), QStringLiteral("VARIABLES.TXT"), definitions);

    notice(*test);

    QCOMPARE(entries(w.pickers.variables), variables);
    QCOMPARE(w.pickers.variables->currentText(), variable_shown);
    QCOMPARE(w.pickers.functions->currentText(), function_shown);
    // Refilling is no choice: nothing was inserted.
    QVERIFY(!w.formula.editor->toPlainText().contains(variable_shown));
}

void KeyboardAccessTest::controls_tell_screen_readers_what_they_show() {
    // Slot 2 has an empty line and slots 4 and 5 have none; both cases are expected to read
    // (Vide).
    auto test = open_window([](const QDir& dir) {
        write_file(dir, QStringLiteral("MEMOIRE.TXT"), "120.5\n\n123456789012345678901234567890\n");
    });
    MainWindow& w = *test->window;
    QCOMPARE(accessible(w.root.get())->role(), QAccessible::Window);
    QCOMPARE(accessible_name(w.root.get()), QStringLiteral("Velmora v1.1beta du 26/10/2024"));
    // The slot labels are read by what they show, the whole value even where it is cut.
    const QStringList shown{QStringLiteral("120.5"), QStringLiteral("(Vide)"),
                            QStringLiteral("123456789012345678901234567890"),
                            QStringLiteral("(Vide)"), QStringLiteral("(Vide)")};
    for (int slot = 0; slot < memory_buttons_count; ++slot) {
        QCOMPARE(accessible_name(w.memory.slot_labels[slot]), shown[slot]);
        // The name is only the value, so the description has to carry the slot's number for a
        // listener to tell the slots apart.
        QVERIFY(accessible(w.memory.slot_labels[slot])
                    ->text(QAccessible::Description)
                    .contains(QString::number(slot + 1)));
    }
    evaluate(w, QStringLiteral("7"));
    click(w.memory.save_buttons[1]);
    // The accessible name must follow the label at once, after saving and after clearing.
    QCOMPARE(accessible_name(w.memory.slot_labels[1]), QStringLiteral("7"));
    click(w.memory.clear);
    QCOMPARE(accessible_name(w.memory.slot_labels[0]), QStringLiteral("(Vide)"));

    // Every button's name begins with what it shows, so that "click M1" finds it; each keeps
    // its tooltip.
    QCOMPARE(accessible_name(w.memory.save_buttons[0]),
             QStringLiteral("M1 : enregistrer le résultat dans la mémoire 1"));
    QCOMPARE(accessible_name(w.memory.recall_buttons[4]),
             QStringLiteral("RM5 : insérer la mémoire 5"));
    // Goes through all push buttons in the window, at any depth, so a button added later without a
    // tooltip, or with a name that doesn't begin with its text, fails here.
    for (QPushButton* button : w.root->findChildren<QPushButton*>()) {
        QVERIFY2(accessible_name(button).startsWith(button->text()), qPrintable(button->text()));
        QVERIFY2(!button->toolTip().isEmpty(), qPrintable(button->text()));
    }
}

void KeyboardAccessTest::the_link_is_a_link_that_can_be_pressed() {
    auto test = open_window();
    MainWindow& w = *test->window;
    QVERIFY(activate(w));
    QAccessibleInterface* link = accessible(w.link);
    QCOMPARE(link->role(), QAccessible::Link);
    QCOMPARE(link->text(QAccessible::Name), QStringLiteral("Plus d'infos sur velmora.example"));
    QVERIFY(link->state().linked);
    QVERIFY(!link->text(QAccessible::Description).isEmpty());
    QAccessibleActionInterface* actions = link->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // Presses the link as assistive software does, without a mouse or key event.
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(test->desktop->opened,
             QList<QUrl>{QUrl(QStringLiteral("https://velmora.example/?page_id=12617"))});
    QCOMPARE(QApplication::focusWidget(), w.formula.editor);
}

void KeyboardAccessTest::the_result_line_is_reached_and_read_from_the_keyboard() {
    auto test = open_window();
    MainWindow& w = *test->window;
    QVERIFY(activate(w));
    QTest::keyClicks(w.formula.editor, QStringLiteral("2+3"));
    QTest::keyClick(w.formula.editor, Qt::Key_Return, Qt::ControlModifier);
    // The clear button is only focused, not pressed, so the result is still there when Tab moves
    // on to the line.
    w.formula_buttons.clear->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.formula_buttons.clear, Qt::Key_Tab);
    QTextEdit* line = w.result.line.view;
    QCOMPARE(QApplication::focusWidget(), line);
    QAccessibleInterface* read = accessible(line);
    QVERIFY(read->state().readOnly);
    QVERIFY(read->state().focused);
    QAccessibleTextInterface* text = read->textInterface();
    QVERIFY(text);
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("Résultat : 5.0"));
    // Typed keys change nothing there; the line is walked through, then left with Tab.
    QTest::keyClicks(line, QStringLiteral("9"));
    QTest::keyClick(line, Qt::Key_Right);
    QCOMPARE(result_text(w), QStringLiteral("Résultat : 5.0"));
    QCOMPARE(line->toPlainText(), QStringLiteral("Résultat : 5.0"));
    QTest::keyClick(line, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.result.copy);
}

void KeyboardAccessTest::the_formula_box_grows_with_the_window() {
    auto test = open_window();
    MainWindow& w = *test->window;
    // The sizes are measured once the window is on screen, when the first layout has been done.
    QVERIFY(QTest::qWaitForWindowExposed(w.root.get()));
    const QSize box = w.formula.editor->size();
    const int result_width = w.result.line.view->width();
    // Larger by a third, and still within the 1024 x 768 screen of Wine's virtual desktop.
    const QSize larger(1000, 700);
    // The room gained in each direction. The checks ask for more than eight tenths of it: a gain
    // of 100 pixels must widen the box by over 80.
    const QSize growth = larger - w.root->size();
    w.root->resize(larger);
    // The platform may give the new size back later, the layout following it at once.
    QTRY_COMPARE(w.root->size(), larger);
    // Nearly all the room goes to the formula box and the result line.
    QVERIFY(w.formula.editor->width() > box.width() + growth.width() * 8 / 10);
    QVERIFY(w.formula.editor->height() > box.height() + growth.height() * 8 / 10);
    QVERIFY(w.result.line.view->width() > result_width + growth.width() * 8 / 10);
    // The rows keep their order, the memory area below the pickers and in the window.
    const std::vector<QWidget*> rows{w.formula.label,
                                     w.formula.editor,
                                     w.options.two_decimals,
                                     w.formula_buttons.evaluate,
                                     w.result.line.view,
                                     w.result.copy,
                                     w.edit_button,
                                     w.pickers.functions,
                                     w.memory.save_buttons[0],
                                     w.memory.save_buttons[4]};
    // Each row must start at or below the bottom of the one before, so overlapping widgets fail as
    // well as swapped ones.
    for (std::size_t i = 1; i < rows.size(); ++i)
        QVERIFY(top_of(w, rows[i]).y() >= top_of(w, rows[i - 1]).y() + rows[i - 1]->height());
    QVERIFY(w.root->rect().contains(QRect(top_of(w, w.link), w.link->size())));
    // The room goes to the formula: below the memory area only the window's margin is left.
    const QWidget* lowest = w.memory.save_buttons[4];
    QVERIFY(w.root->height() - (top_of(w, lowest).y() + lowest->height()) < 40);
}

void KeyboardAccessTest::the_smallest_window_shows_whole_formula_lines() {
    auto test = open_window();
    MainWindow& w = *test->window;
    QVERIFY(QTest::qWaitForWindowExposed(w.root.get()));
    w.root->resize(w.root->minimumSizeHint());
    QTRY_COMPARE(w.root->size(), w.root->minimumSizeHint());
    QPlainTextEdit* box = w.formula.editor;
    // Single digits don't wrap, so each text line is one block and one visible line.
    box->setPlainText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8"));
    box->moveCursor(QTextCursor::Start);
    // cursorRect gives viewport coordinates, with 0 at the top, so the viewport's height is the
    // limit to compare with. The move to the start matters: blocks scrolled out above would have
    // negative positions and still be counted.
    const int bottom = box->viewport()->height();
    int whole = 0;
    for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
        const QRect line = box->cursorRect(QTextCursor(block));
        // Blocks run from top to bottom, so nothing after the first one that starts out of view
        // can show.
        if (line.top() >= bottom) break;
        // Each line that shows at all shows whole.
        QVERIFY2(line.bottom() < bottom, qPrintable(QStringLiteral("line %1: %2..%3 of %4")
                                                        .arg(whole + 1)
                                                        .arg(line.top())
                                                        .arg(line.bottom())
                                                        .arg(bottom)));
        ++whole;
    }
    // Without this a box too small for a single line could pass, since the loop might check
    // nothing.
    QVERIFY(whole >= 3);
}

// Gives these tests a main function of their own, so they are built as a separate test program.
QTEST_MAIN(KeyboardAccessTest)
#include "keyboard_access_test.moc"
