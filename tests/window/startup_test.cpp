/*
 * Drives the calculator window as a user would and checks its state at start and after clicks on
 * its main controls. Except for the check of Qt's own translations, each test opens its own window
 * through open_window, which hands a directory to an optional callback so that VARIABLES.TXT or
 * MEMOIRE.TXT can be put there for the start to find. A test then clicks or evaluates, and
 * compares the widgets, the files in that directory and what the test desktop recorded: opened
 * links, editor launches and the on-top flag during them. Those records build up within one test,
 * so the order of clicks and checks matters.
 */
#include "window/window_program.h"
#include "window/window_texts.h"
#include "window_fixture.h"

#include "tests/platform_expectations.h"

#include <QScreen>

using namespace velmora;
using namespace velmora::test_support;

class StartupTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test pairs slots by name: one ending in _data is not run as a test itself but supplies
    // the rows for the slot without that ending, which then runs once per row. Renaming one of a
    // pair means renaming the other.
    void first_start_data();
    void first_start();
    void start_survives_broken_files_data();
    void start_survives_broken_files();
    void filled_memory_slots_are_shown_at_start();
    void controls_carry_their_french_texts();
    void window_fits_its_initial_size();
    void always_on_top_follows_its_check_box();
    void link_opens_the_information_page();
    void edit_action_writes_the_template_and_refreshes_the_pickers();
    void edit_action_stops_when_the_definitions_break();
    void edit_action_restores_on_top_only_when_ticked();
    void view_log_opens_an_existing_log_only();
    void clear_log_creates_an_empty_log();
    void qt_texts_are_french();
};

namespace {

// How the tests' desktop opens `file` in its plain-text editor: Notepad on Windows, elsewhere
// the editor of plain_text_desktop/, as its desktop entry starts it.
QStringList editor_launch(const QString& file) {
    // Both lists hold the program first, then its arguments, the file being last. They are
    // compared whole with a recorded run, so an extra or reordered argument fails the test.
    return on_this_platform(QStringList{QStringLiteral("notepad"), file},
                            QStringList{QStringLiteral("true"), QStringLiteral("--edit"), file});
}

}  // namespace

void StartupTest::first_start_data() {
    QTest::addColumn<QByteArray>("definitions");  // empty: no VARIABLES.TXT
    // Both rows must give the same window, since first_start has a single set of expectations: a
    // file of comments defines nothing, just like no file.
    QTest::newRow("empty directory") << QByteArray();
    // Three forms of comment: one ended by CRLF, one indented before its apostrophe, and one whose
    // text holds = and brackets, which must not be taken for a definition.
    QTest::newRow("comments only") << QByteArray("' un commentaire\r\n   ' indenté\n'=[x]\n");
}

void StartupTest::first_start() {
    QFETCH(QByteArray, definitions);
    auto test = open_window([&](const QDir& dir) {
        if (!definitions.isEmpty()) write_file(dir, QStringLiteral("VARIABLES.TXT"), definitions);
    });
    // The window belongs to test, so w is valid only as long as test lives; the other tests use
    // the same pattern.
    MainWindow& w = *test->window;

    QCOMPARE(w.root->windowTitle(), QStringLiteral("Velmora v1.1beta du 26/10/2024"));
    QCOMPARE(w.pickers.functions->currentText(), QStringLiteral("ABS[nombre]"));
    // The list is compared whole and in order: with no definitions of the user's, the picker holds
    // exactly the three built-in functions.
    QCOMPARE(entries(w.pickers.functions),
             (QStringList{QStringLiteral("ABS[nombre]"), QStringLiteral("RC[nombre]"),
                          QStringLiteral("RSP_FS[B;Rému;C;S;VA;Taux_ForfSoc;Taux_IS]")}));
    QCOMPARE(w.pickers.variables->count(), 0);
    QVERIFY(QFileInfo(test->dir().filePath(QStringLiteral("MEMOIRE.TXT"))).isFile());
    // The start itself creates the memory file, and leaves it empty while no slot is filled.
    QCOMPARE(read_file(test->dir(), QStringLiteral("MEMOIRE.TXT")), QByteArray());
    for (int slot = 0; slot < memory_buttons_count; ++slot) {
        // Recall needs a filled slot and save needs a result; a first start has neither, so both
        // rows of buttons are off.
        QVERIFY(!w.memory.recall_buttons[slot]->isEnabled());
        QVERIFY(!w.memory.save_buttons[slot]->isEnabled());
        QCOMPARE(w.memory.slot_labels[slot]->text(), QStringLiteral("(Vide)"));
    }
    QVERIFY(w.root->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    for (QCheckBox* option : {w.options.two_decimals, w.options.thousand_separator,
                              w.options.stay_on_top, w.options.logging})
        QVERIFY(option->isChecked());
    QVERIFY(!w.result.copy->isEnabled());
    QVERIFY(!w.formula_buttons.insert_result->isEnabled());
    QVERIFY(result_text(w).isEmpty());
    QVERIFY(w.formula.editor->toPlainText().isEmpty());
}

void StartupTest::start_survives_broken_files_data() {
    QTest::addColumn<bool>("memory_is_a_directory");
    QTest::addColumn<QByteArray>("definitions");
    // A directory that already bears the file's name keeps the program from creating or opening a
    // file there.
    QTest::newRow("MEMOIRE.TXT cannot be created") << true << QByteArray();
    // The byte 0xFF occurs nowhere in valid UTF-8. It comes after a sound line, A=1, so the
    // trouble starts only in the middle of the file.
    QTest::newRow("VARIABLES.TXT not UTF-8") << false << QByteArray("A=1\n\xff\xfe=2\n");
    // 0xC3 opens a two-byte UTF-8 sequence, but the parenthesis after it is no continuation byte.
    // This row joins the unreadable definitions with the blocked memory file.
    QTest::newRow("both") << true << QByteArray("\xc3(x]=1\n");
}

void StartupTest::start_survives_broken_files() {
    QFETCH(bool, memory_is_a_directory);
    QFETCH(QByteArray, definitions);
    auto test = open_window([&](const QDir& dir) {
        // A failing QVERIFY returns from the lambda alone; the failure is recorded, yet the test
        // function goes on to open the window.
        if (memory_is_a_directory) QVERIFY(dir.mkdir(QStringLiteral("MEMOIRE.TXT")));
        if (!definitions.isEmpty()) write_file(dir, QStringLiteral("VARIABLES.TXT"), definitions);
    });
    MainWindow& w = *test->window;
    QVERIFY(w.root->isVisible());
    for (int slot = 0; slot < memory_buttons_count; ++slot) {
        QVERIFY(!w.memory.recall_buttons[slot]->isEnabled());
        QCOMPARE(w.memory.slot_labels[slot]->text(), QStringLiteral("(Vide)"));
    }
    // The window still answers an evaluation, with a result or the file's problem.
    evaluate(w, QStringLiteral("1+1"));
    QVERIFY(!result_text(w).isEmpty());
}

void StartupTest::filled_memory_slots_are_shown_at_start() {
    auto test = open_window([](const QDir& dir) {
        // One line per slot, with surrounding blanks and the carriage return trimmed: " 7 \r"
        // shows as 7, while the blank second line and the empty fourth leave their slots empty yet
        // still count, so 2+3 lands in the fifth. The sixth line, 99, has no slot and is ignored.
        write_file(dir, QStringLiteral("MEMOIRE.TXT"), "120.0\n  \n 7 \r\n\n2+3\n99\n");
    });
    MainWindow& w = *test->window;
    // Indexed by slot below, so it needs at least memory_buttons_count entries.
    const QStringList labels{QStringLiteral("120.0"), QStringLiteral("(Vide)"), QStringLiteral("7"),
                             QStringLiteral("(Vide)"), QStringLiteral("2+3")};
    for (int slot = 0; slot < memory_buttons_count; ++slot) {
        QCOMPARE(w.memory.slot_labels[slot]->text(), labels[slot]);
        QCOMPARE(w.memory.recall_buttons[slot]->isEnabled(),
                 labels[slot] != QStringLiteral("(Vide)"));
        // Filled slots do not enable saving. That takes a result, as
        // view_log_opens_an_existing_log_only shows after its evaluation.
        QVERIFY(!w.memory.save_buttons[slot]->isEnabled());
    }
    // Filled slots are offered as variables under their recall names, here the first and third.
    QVERIFY(entries(w.pickers.variables).contains(QStringLiteral("RM1")));
    QVERIFY(entries(w.pickers.variables).contains(QStringLiteral("RM3")));
    QCOMPARE(w.pickers.variables->currentIndex(), 0);
}

void StartupTest::controls_carry_their_french_texts() {
    auto test = open_window();
    MainWindow& w = *test->window;
    // Check boxes and push buttons share the base QAbstractButton, which lets one table cover
    // both. For the memory buttons, a few indices stand for the row and pin the numbering: index 0
    // reads M1, index 1 of the recall row RM2.
    const std::vector<std::pair<QAbstractButton*, QString>> controls{
        {w.options.two_decimals, QStringLiteral("Deux décimales")},
        {w.options.thousand_separator, QStringLiteral("Séparateur de milliers")},
        {w.options.stay_on_top, QStringLiteral("Afficher l'appli en premier plan")},
        {w.options.logging, QStringLiteral("Journalisation des calculs")},
        {w.formula_buttons.evaluate, QStringLiteral("Evaluer")},
        {w.formula_buttons.reuse, QStringLiteral("Réutiliser le résultat()")},
        {w.formula_buttons.insert_result, QStringLiteral("Insérer le dernier résultat")},
        {w.formula_buttons.clear, QStringLiteral("RAZ formule")},
        {w.result.copy, QStringLiteral("Copier le résultat")},
        {w.log.clear, QStringLiteral("Effacer le journal")},
        {w.log.view, QStringLiteral("Afficher le journal")},
        {w.edit_button, QStringLiteral("Éditer les variables et fonctions personnalisées")},
        {w.memory.save_buttons[0], QStringLiteral("M1")},
        {w.memory.save_buttons[4], QStringLiteral("M5")},
        {w.memory.recall_buttons[1], QStringLiteral("RM2")},
        {w.memory.clear, QStringLiteral("RAZ M")},
    };
    for (const auto& [control, text] : controls) {
        QCOMPARE(control->text(), text);
        QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(text));
        // Qt derives a shortcut from an ampersand in a button's text, and code can also set one
        // directly; neither is wanted here.
        QVERIFY2(control->shortcut().isEmpty(), qPrintable(text));
    }
    QCOMPARE(w.formula.label->text(), QStringLiteral("Formule de calcul :"));
    QCOMPARE(w.pickers.function_label->text(), QStringLiteral("Fonctions"));
    QCOMPARE(w.pickers.variable_label->text(), QStringLiteral("Variables"));
    QCOMPARE(w.memory.label->text(), QStringLiteral("Mémoire :"));
    QCOMPARE(w.link->text(), QStringLiteral("Plus d'infos sur velmora.example"));
    // The list type is spelled out because the elements are pointers to different widget classes,
    // from which the compiler could not deduce a common type.
    for (QWidget* named : std::initializer_list<QWidget*>{w.formula.editor, w.result.line.view,
                                                          w.pickers.functions, w.pickers.variables})
        QVERIFY(!named->accessibleName().isEmpty());
}

void StartupTest::window_fits_its_initial_size() {
    auto test = open_window();
    MainWindow& w = *test->window;
    // Geometry is reliable only once the window is really on screen; before that the layout may
    // not have been applied.
    QVERIFY(QTest::qWaitForWindowExposed(w.root.get()));
    QCOMPARE(w.root->size(), QSize(680, 530));
    // Every element lies inside the window, the lower area below the upper one.
    for (QWidget* element : std::initializer_list<QWidget*>{
             w.formula.editor, w.result.line.view, w.pickers.variables, w.link,
             w.memory.save_buttons[4], w.memory.recall_buttons[4], w.memory.slot_labels[4],
             w.memory.clear}) {
        // Containment is tested on the whole rectangle, so an element cut off at an edge fails
        // too.
        QVERIFY2(w.root->rect().contains(place_in_window(w, element)),
                 qPrintable(element->accessibleName()));
    }
    QVERIFY(place_in_window(w, w.memory.save_buttons[0]).y() >
            place_in_window(w, w.pickers.functions).y());
    // The formula box is 80 characters wide and 5 lines high when the window allows.
    const int zero = w.formula.editor->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // The cap covers wide fonts: with a zero 7 pixels wide the box needs 560 pixels, with one of 8
    // it would need 640, so 600 is enough.
    QVERIFY(w.formula.editor->viewport()->width() >= std::min(80 * zero, 600));
    QVERIFY(w.formula.editor->viewport()->height() >=
            5 * w.formula.editor->fontMetrics().lineSpacing());
    // Exact, not a minimum: a zero 7 pixels wide gives a label of 70 pixels, however long the text
    // in the slot.
    QCOMPARE(w.memory.slot_labels[0]->width(),
             10 * w.memory.slot_labels[0]->fontMetrics().horizontalAdvance(QLatin1Char('0')));
}

void StartupTest::always_on_top_follows_its_check_box() {
    auto test = open_window();
    MainWindow& w = *test->window;
    click(w.options.stay_on_top);
    QVERIFY(!w.options.stay_on_top->isChecked());
    QVERIFY(!w.root->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Qt hides a window when its flags are changed, so it has to be shown again after each toggle;
    // otherwise unticking the box would make the window vanish.
    QVERIFY(w.root->isVisible());
    click(w.options.stay_on_top);
    QVERIFY(w.root->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(w.root->isVisible());
}

void StartupTest::link_opens_the_information_page() {
    auto test = open_window();
    MainWindow& w = *test->window;
    QCOMPARE(w.link->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(w.link->palette().color(QPalette::WindowText), QColor(Qt::blue));
    // The right click comes first, while the record is still empty. The exact comparison after the
    // left click then proves that one click opened one page.
    QTest::mouseClick(w.link, Qt::RightButton);
    QVERIFY(test->desktop->opened.isEmpty());
    QTest::mouseClick(w.link, Qt::LeftButton);
    QCOMPARE(test->desktop->opened,
             QList<QUrl>{QUrl(QStringLiteral("https://velmora.example/?page_id=12617"))});
}

void StartupTest::edit_action_writes_the_template_and_refreshes_the_pickers() {
    auto test = open_window();
    MainWindow& w = *test->window;
    click(w.edit_button);

    const QString path = test->dir().filePath(QStringLiteral("VARIABLES.TXT"));
    QCOMPARE(test->desktop->editor_runs.size(), 1);
    QCOMPARE(test->desktop->editor_runs[0], editor_launch(path));
    // The flag is down while the editor runs, so that the window does not cover it, and is back up
    // afterwards, as the next check shows.
    QCOMPARE(test->desktop->on_top_during_runs, QList<bool>{false});
    QVERIFY(w.root->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(read_file(test->dir(), QStringLiteral("VARIABLES.TXT"))
                .startsWith("' Ce fichier contient les variables et fonctions"));
    // The user's functions come before the built-ins, so the first of them also becomes the
    // picker's current entry.
    QCOMPARE(entries(w.pickers.functions),
             (QStringList{QStringLiteral("Calcul_TTC[Base;Taux]"), QStringLiteral("FonctionA[x]"),
                          QStringLiteral("FonctionB[y]"), QStringLiteral("ABS[nombre]"),
                          QStringLiteral("RC[nombre]"),
                          QStringLiteral("RSP_FS[B;Rému;C;S;VA;Taux_ForfSoc;Taux_IS]")}));
    QCOMPARE(w.pickers.functions->currentText(), QStringLiteral("Calcul_TTC[Base;Taux]"));
    QCOMPARE(entries(w.pickers.variables),
             (QStringList{QStringLiteral("TxTVA_TN"), QStringLiteral("TxTVA_TR")}));
    // Refilling is not a choice: nothing was inserted and the result line was left alone.
    QVERIFY(w.formula.editor->toPlainText().isEmpty());

    // A second edit finds the file: the template is not written again.
    test->while_editing = [](const QString& file) {
        QFile edited(file);
        QVERIFY(edited.open(QIODevice::WriteOnly | QIODevice::Truncate));
        edited.write("Taux = 5,5%\nG[a]=a*2\n");
    };
    click(w.edit_button);
    QCOMPARE(read_file(test->dir(), QStringLiteral("VARIABLES.TXT")),
             QByteArray("Taux = 5,5%\nG[a]=a*2\n"));
    // The pickers are rebuilt, not added to: the template's two variables are gone, and only Taux
    // remains.
    QCOMPARE(entries(w.pickers.variables), QStringList{QStringLiteral("Taux")});
    QCOMPARE(w.pickers.functions->currentText(), QStringLiteral("G[a]"));
}

void StartupTest::edit_action_stops_when_the_definitions_break() {
    auto test = open_window();
    MainWindow& w = *test->window;
    test->while_editing = [](const QString& file) {
        QFile edited(file);
        QVERIFY(edited.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The second equals sign breaks the first line. The second line is sound, yet F[x] must
        // not appear either: one bad line keeps the whole file out of the pickers.
        edited.write("A=1=2\nF[x]=x\n");
    };
    click(w.edit_button);
    QCOMPARE(test->desktop->editor_runs.size(), 1);
    QCOMPARE(entries(w.pickers.functions).size(), 3);  // the built-ins, as at start
    QCOMPARE(w.pickers.variables->count(), 0);
    // With broken definitions the action ends before raising the window again, so the flag stays
    // down although the box is still ticked. The two may differ in this case.
    QVERIFY(!w.root->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(w.options.stay_on_top->isChecked());
    QVERIFY(w.root->isVisible());
}

void StartupTest::edit_action_restores_on_top_only_when_ticked() {
    auto test = open_window();
    MainWindow& w = *test->window;
    // Unticked before the edit, so the flag is already down. Restoring must follow the box and not
    // simply set the flag after a run.
    click(w.options.stay_on_top);
    click(w.edit_button);
    QCOMPARE(test->desktop->on_top_during_runs, QList<bool>{false});
    QVERIFY(!w.root->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    click(w.log.view);
    QVERIFY(!w.root->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

void StartupTest::view_log_opens_an_existing_log_only() {
    auto test = open_window();
    MainWindow& w = *test->window;
    evaluate(w, QStringLiteral("2+3"));
    // Removal succeeds only if the file exists, so this also proves that the evaluation was
    // logged. What remains is a window with a result but no log.
    QVERIFY(QFile::remove(test->dir().filePath(QStringLiteral("JOURNALISATION.TXT"))));
    // Nothing logged yet: the line says so in red, no button changes, no editor starts.
    click(w.log.view);
    QCOMPARE(result_text(w), QStringLiteral("Aucun calcul n'a encore été journalisé."));
    QCOMPARE(w.result.line.colour, Colour::red);
    // The evaluation of 2+3 switched these buttons on; the message replaces the text of the line
    // but must not switch them off.
    QVERIFY(w.result.copy->isEnabled());
    QVERIFY(w.memory.save_buttons[0]->isEnabled());
    QVERIFY(test->desktop->editor_runs.isEmpty());
    QVERIFY(w.root->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // Written by hand rather than by an evaluation: the button looks for the file when clicked, so
    // a log that appears later is found.
    write_file(test->dir(), QStringLiteral("JOURNALISATION.TXT"), "2+3 = 5,0\n");
    click(w.log.view);
    QCOMPARE(test->desktop->editor_runs.size(), 1);
    QCOMPARE(test->desktop->editor_runs[0],
             editor_launch(test->dir().filePath(QStringLiteral("JOURNALISATION.TXT"))));
    QCOMPARE(test->desktop->on_top_during_runs, QList<bool>{false});
    QVERIFY(w.root->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(w.root->isVisible());
}

// The empty log opens in the plain-text editor, as a full one does: the desktop, asked for
// the file's own type, would find no application for an empty file.
void StartupTest::clear_log_creates_an_empty_log() {
    auto test = open_window();
    click(test->window->log.clear);
    const QString log = test->dir().filePath(QStringLiteral("JOURNALISATION.TXT"));
    QVERIFY(QFileInfo(log).isFile());
    QCOMPARE(read_file(test->dir(), QStringLiteral("JOURNALISATION.TXT")), QByteArray());
    click(test->window->log.view);
    QCOMPARE(test->desktop->editor_runs, QList<QStringList>{editor_launch(log)});
    // An empty log counts as an existing one, so the message about no logged calculation must not
    // appear. The comparison holds for any empty text, as Qt treats null and empty strings as
    // equal.
    QCOMPARE(result_text(*test->window), QString());
}

void StartupTest::qt_texts_are_french() {
    QVERIFY(install_qt_french_texts());
    // The formula box's context menu.
    QCOMPARE(QCoreApplication::translate("QWidgetTextControl", "Select All"),
             QStringLiteral("Tout sélectionner"));
}

// Supplies main with the application object that widgets need, then runs the slots. The moc file
// is included after it because a Q_OBJECT class declared in a .cpp file needs its generated code
// in the same unit.
QTEST_MAIN(StartupTest)
#include "startup_test.moc"
