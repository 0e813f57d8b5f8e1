/*
 * Checks the help reached by F1 and by the formula box's menu, in a whole MainWindow. Each test
 * opens its own window, and the pages asked for are read from the opened list of its test desktop.
 * The normal path ends in a local file of the installed guide. When the page is missing or the
 * browser cannot be asked, the result line has to say so.
 */
#include "window/guide_help.h"
#include "files/program_start.h"
#include "window/window_texts.h"
#include "window_fixture.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>

using namespace velmora;
using namespace velmora::test_support;

using ControlOf = std::function<QWidget*(MainWindow&)>;
Q_DECLARE_METATYPE(ControlOf)

class GuideHelpTest : public QObject {
    Q_OBJECT

  private slots:
    void f1_opens_the_installed_page_of_the_control_with_the_keyboard_data();
    void f1_opens_the_installed_page_of_the_control_with_the_keyboard();
    void formula_box_menu_holds_the_guide_and_its_tooltip_says_f1();
    void a_browser_that_cannot_be_asked_is_said_on_the_result_line();
    void a_guide_not_installed_is_said_on_the_result_line();
};

void GuideHelpTest::f1_opens_the_installed_page_of_the_control_with_the_keyboard_data() {
    // The rows are built before the test opens its window, so each carries a function that finds
    // the control later instead of a pointer to it.
    QTest::addColumn<ControlOf>("control");
    QTest::addColumn<QString>("page");
    // A row's value must have exactly the column's type, so the lambda is wrapped in ControlOf
    // before it is streamed.
    QTest::newRow("formula box") << ControlOf([](MainWindow& w) -> QWidget* {
        return w.formula.editor;
    }) << QStringLiteral("langage.html");
    QTest::newRow("RAZ M") << ControlOf([](MainWindow& w) -> QWidget* { return w.memory.clear; })
                           << QStringLiteral("memoires.html");
    QTest::newRow("M1") << ControlOf([](MainWindow& w) -> QWidget* {
        return w.memory.save_buttons[0];
    }) << QStringLiteral("memoires.html");
    QTest::newRow("edit button") << ControlOf([](MainWindow& w) -> QWidget* {
        return w.edit_button;
    }) << QStringLiteral("definitions.html");
    QTest::newRow("log") << ControlOf([](MainWindow& w) -> QWidget* { return w.log.view; })
                         << QStringLiteral("fenetre.html#journal");
    QTest::newRow("link") << ControlOf([](MainWindow& w) -> QWidget* { return w.link; })
                          << QStringLiteral("index.html");
}

// After a result, so that F1 is seen to leave it: it changes neither the formula nor the line.
void GuideHelpTest::f1_opens_the_installed_page_of_the_control_with_the_keyboard() {
    QFETCH(ControlOf, control);
    QFETCH(QString, page);
    auto test = open_window();
    MainWindow& w = *test->window;
    // QApplication::focusWidget() tells the focus of the active window, so the wait for the focus
    // below needs this one to be active.
    QVERIFY(activate(w));
    evaluate(w, QStringLiteral("2+3"));
    QWidget* focused = control(w);
    focused->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), focused);

    QTest::keyClick(focused, Qt::Key_F1);
    // The copy the build made beside the test programs, as an install puts it beside velmora.
    const QString installed = installed_guide_folder(QCoreApplication::applicationDirPath());
    // Comparing with a list of one also shows that a single key press asks for the page once.
    QCOMPARE(test->desktop->opened, QList<QUrl>{guide_address(installed, page)});
    const QUrl opened = test->desktop->opened.front();
    QVERIFY(opened.isLocalFile());
    QVERIFY2(QFileInfo(opened.toLocalFile()).isFile(), qPrintable(opened.toString()));
    // The part after # is a place in the page and not in the file name: fenetre.html#journal is
    // compared as fenetre.html.
    QCOMPARE(opened.fileName(), page.section(u'#', 0, 0));
    QCOMPARE(formula_box_text(w.formula), QStringLiteral("2+3"));
    QCOMPARE(result_text(w), QStringLiteral("Résultat : 5.0"));
}

void GuideHelpTest::formula_box_menu_holds_the_guide_and_its_tooltip_says_f1() {
    auto test = open_window();
    MainWindow& w = *test->window;
    QVERIFY(activate(w));
    QVERIFY(w.formula.editor->toolTip().contains(QStringLiteral("F1")));

    QStringList entries;
    QKeySequence guide_keys;
    // The menu runs its own event loop inside sendEvent below, so this has to be queued first and
    // fires once the menu is up. A QVERIFY that fails in here leaves only the lambda; the checks
    // after sendEvent still run.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction* guide = nullptr;
        for (QAction* action : menu->actions()) {
            entries << action->text();
            if (action->text() == window_texts::guide_entry) guide = action;
        }
        QVERIFY(guide);
        // Copied while the menu is open, because its actions may be gone once sendEvent returns.
        guide_keys = guide->shortcut();
        menu->setActiveAction(guide);
        // Return triggers the active entry and closes the menu, which lets sendEvent come back.
        QTest::keyClick(menu, Qt::Key_Return);
    });
    const QPoint inside(10, 10);
    QContextMenuEvent right_click(QContextMenuEvent::Mouse, inside,
                                  w.formula.editor->viewport()->mapToGlobal(inside));
    // A text editor takes its mouse events through its viewport, so the event goes there, with its
    // position in the viewport's coordinates.
    QApplication::sendEvent(w.formula.editor->viewport(), &right_click);

    QVERIFY2(entries.size() > 2, qPrintable(entries.join(u'|')));  // the editing entries first
    QCOMPARE(entries.last(), window_texts::guide_entry);
    QCOMPARE(guide_keys, QKeySequence(QKeySequence::HelpContents));
    QCOMPARE(test->desktop->opened.size(), 1);
    QCOMPARE(test->desktop->opened.front().fileName(), QStringLiteral("langage.html"));
}

void GuideHelpTest::a_browser_that_cannot_be_asked_is_said_on_the_result_line() {
    auto test = open_window();
    test->desktop->browser_opens = false;
    MainWindow& w = *test->window;
    QVERIFY(activate(w));
    QTest::keyClick(w.formula.editor, Qt::Key_F1);
    // The address is recorded even though the browser does not open, which tells this case from a
    // missing page, where nothing is asked for.
    QCOMPARE(test->desktop->opened.size(), 1);
    QCOMPARE(result_text(w), window_texts::browser_not_started);
}

void GuideHelpTest::a_guide_not_installed_is_said_on_the_result_line() {
    auto test = open_window();
    MainWindow& w = *test->window;
    QTemporaryDir empty;
    // The folder is changed after the window was opened, so F1 must look it up when pressed. It
    // exists but holds no page.
    w.context.guide_folder = empty.path();
    QVERIFY(activate(w));
    QTest::keyClick(w.formula.editor, Qt::Key_F1);
    QVERIFY(test->desktop->opened.isEmpty());
    // The message names the full path of the missing page with the platform's own separators, so
    // the expected text is built the same way.
    QCOMPARE(result_text(w), window_texts::guide_not_installed(QDir::toNativeSeparators(
                                 QDir(empty.path()).filePath(QStringLiteral("langage.html")))));
}

QTEST_MAIN(GuideHelpTest)
#include "guide_help_test.moc"
