/*
 * Checks what the calculator window shows, colours, copies and logs after a formula is evaluated
 * or a display option is toggled. Each test opens its own window, drives it through the fixture's
 * helpers (`evaluate`, `click`, `set_formula`), then reads back the result line, the clipboard,
 * the log file or the window's state. The recurring theme is that the stored result outlives the
 * text on the line: errors and key presses change the line, and a later option toggle renders the
 * stored number again. The tests rely on a new window starting with two decimals, thousand
 * separator and logging all ticked, so a first click on one of these turns it off.
 */
#include "window/program_colours.h"
#include "window_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>

using namespace velmora;
using namespace velmora::test_support;

using Action = std::function<void(MainWindow&)>;
Q_DECLARE_METATYPE(Action)

class ResultDisplayTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test pairs a slot with its rows by name: `X_data` fills the table that `X` fetches from,
    // so both must be renamed together.
    void shown_forms_of_a_result_data();
    void shown_forms_of_a_result();
    void overflow_toggling_sequence();
    void re_rendering_keeps_the_colour_of_an_error();
    void toggling_shows_the_stored_result_again();
    void toggling_without_a_result_leaves_the_line();
    void copy_puts_the_number_with_a_decimal_comma_data();
    void copy_puts_the_number_with_a_decimal_comma();
    void copy_without_a_number_leaves_the_clipboard();
    void long_results_stay_readable_in_the_window_data();
    void long_results_stay_readable_in_the_window();
    void shown_colour_follows_the_outcome();
    void logging_follows_its_check_box();
};

namespace {

// A click inverts a box, so each one is clicked only when its state differs from the wanted one.
// This makes the helper independent of the starting state.
void set_options(MainWindow& w, bool two_decimals, bool separator) {
    if (w.options.two_decimals->isChecked() != two_decimals) click(w.options.two_decimals);
    if (w.options.thousand_separator->isChecked() != separator) click(w.options.thousand_separator);
}

// 10^400 written out: a 1 and 400 zeros. It is beyond the range of a double (about 1.8 × 10^308),
// so these digits can only come from an exact whole number.
QString digits_401() {
    return QStringLiteral("1") + QString(400, u'0');
}

}  // namespace

void ResultDisplayTest::shown_forms_of_a_result_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("two_decimals");
    QTest::addColumn<bool>("separator");
    QTest::addColumn<QString>("shown");
    // With both options on, the separator form wins over the second decimal: 5.0 here, against
    // 5.00 in the next row.
    QTest::newRow("2+3 both") << QStringLiteral("2+3") << true << true << QStringLiteral("5.0");
    QTest::newRow("2+3 two decimals")
        << QStringLiteral("2+3") << true << false << QStringLiteral("5.00");
    QTest::newRow("2+3 none") << QStringLiteral("2+3") << false << false << QStringLiteral("5");
    // A decimal operand makes the result decimal even when its value is whole: 3.0, where 2+3
    // gives 5.
    QTest::newRow("1,5*2 none") << QStringLiteral("1,5*2") << false << false
                                << QStringLiteral("3.0");
    QTest::newRow("1234,5 both") << QStringLiteral("1234,5") << true << true
                                 << QStringLiteral("1 234.5");
    QTest::newRow("1/3 separator")
        << QStringLiteral("1/3") << false << true << QStringLiteral("0.3333333333333333");
}

// The options are set before evaluating, so this covers the first rendering of a result, not the
// re-rendering that a toggle causes.
void ResultDisplayTest::shown_forms_of_a_result() {
    QFETCH(QString, formula);
    QFETCH(bool, two_decimals);
    QFETCH(bool, separator);
    QFETCH(QString, shown);
    auto test = open_window();
    MainWindow& w = *test->window;
    set_options(w, two_decimals, separator);
    evaluate(w, formula);
    QCOMPARE(result_text(w), QStringLiteral("Résultat : ") + shown);
    QCOMPARE(w.result.line.colour, Colour::plain_text);
}

// The steps share one window and must run in this order, because each starts from the options and
// line left by the one before. The first and last steps both have the two options ticked yet
// expect different lines: an error on evaluation, the 401 digits after toggling back.
void ResultDisplayTest::overflow_toggling_sequence() {
    struct Step {
        Action action;
        QString line;  // "overflow": "Erreur : " and the overflow description
    };
    // Marks the step whose wording is not spelled out; that step is checked by its prefix and
    // length instead of by equality.
    const QString overflow = QStringLiteral("overflow");
    const std::vector<std::pair<const char*, Step>> steps{
        {"evaluate 10^400",
         {[](MainWindow& w) { evaluate(w, QStringLiteral("10^400")); }, overflow}},
        {"untick two decimals",
         {[](MainWindow& w) { click(w.options.two_decimals); }, QStringLiteral("Résultat : inf")}},
        {"untick separator",
         {[](MainWindow& w) { click(w.options.thousand_separator); },
          QStringLiteral("Résultat : ") + digits_401()}},
        {"tick two decimals",
         {[](MainWindow& w) { click(w.options.two_decimals); },
          QStringLiteral("Résultat : ") + digits_401()}},
        {"tick separator",
         {[](MainWindow& w) { click(w.options.thousand_separator); },
          QStringLiteral("Résultat : ") + digits_401()}},
    };
    auto test = open_window();
    MainWindow& w = *test->window;
    // Gives the window an earlier valid result that is not whole. As 10^400 is whole, `is_whole()`
    // is enough to tell the two stored values apart below.
    evaluate(w, QStringLiteral("1/4"));
    QString overflow_line;
    for (const auto& [name, step] : steps) {
        step.action(w);
        const QString expected = step.line == overflow ? overflow_line : step.line;
        if (step.line == overflow) {
            QVERIFY2(result_text(w).startsWith(QStringLiteral("Erreur : ")), name);
            // "Erreur : " is 9 characters long, so a description must follow it.
            QVERIFY2(result_text(w).size() > 9, name);
            overflow_line = result_text(w);
            for (QPushButton* save : w.memory.save_buttons) QVERIFY(!save->isEnabled());
            // The overflowing value is kept for re-rendering, while the last valid result stays
            // 1/4. Each pointer-like value is tested before it is dereferenced.
            QVERIFY(w.context.state.result_stored && w.context.state.result_stored->is_whole());
            QVERIFY(w.context.state.last_valid_result &&
                    !w.context.state.last_valid_result->is_whole());
        } else {
            QVERIFY2(result_text(w) == expected, name);
        }
        // Red holds for all the steps: toggling replaces the error's text with a result but not
        // its colour.
        QVERIFY2(w.result.line.colour == Colour::red, name);
    }
    // The previous result is what the insert button gives.
    set_formula(w, QString());
    click(w.formula_buttons.insert_result);
    QCOMPARE(w.formula.editor->toPlainText(), QStringLiteral("0.25"));
}

// Neither error replaces the stored 1234.5, so each toggle brings it back, still in red. The
// clicks add up: the first leaves only the separator (1 234.5), the second leaves neither option
// (1234.5).
void ResultDisplayTest::re_rendering_keeps_the_colour_of_an_error() {
    auto test = open_window();
    MainWindow& w = *test->window;
    evaluate(w, QStringLiteral("1234,5"));
    evaluate(w, QStringLiteral("1/0"));
    QCOMPARE(result_text(w), QStringLiteral("Erreur : Division par zéro détectée"));
    click(w.options.two_decimals);
    QCOMPARE(result_text(w), QStringLiteral("Résultat : 1 234.5"));
    QCOMPARE(w.result.line.colour, Colour::red);
    evaluate(w, QStringLiteral("Inconnue[1]"));
    QCOMPARE(w.result.line.colour, Colour::red);
    click(w.options.thousand_separator);
    QCOMPARE(result_text(w), QStringLiteral("Résultat : 1234.5"));
    QCOMPARE(w.result.line.colour, Colour::red);
}

void ResultDisplayTest::toggling_shows_the_stored_result_again() {
    auto test = open_window();
    MainWindow& w = *test->window;
    evaluate(w, QStringLiteral("1/3"));
    QCOMPARE(result_text(w), QStringLiteral("Résultat : 0.33"));
    // Moving the cursor is enough to empty the line, but the stored 1/3 survives for the toggle
    // below.
    QTest::keyClick(w.formula.editor, Qt::Key_Left);
    QVERIFY(result_text(w).isEmpty());
    click(w.options.two_decimals);
    QCOMPARE(result_text(w), QStringLiteral("Résultat : 0.3333333333333333"));
    QCOMPARE(w.result.line.colour, Colour::plain_text);
    QVERIFY(!w.result.copy->isEnabled());  // toggling re-renders, it enables nothing
}

// A blank formula in a new window leaves no number to render, so both toggles must keep the
// message and its colour.
void ResultDisplayTest::toggling_without_a_result_leaves_the_line() {
    auto test = open_window();
    MainWindow& w = *test->window;
    evaluate(w, QStringLiteral("  "));
    QCOMPARE(result_text(w), QStringLiteral("Formule non renseignée"));
    click(w.options.two_decimals);
    click(w.options.thousand_separator);
    QCOMPARE(result_text(w), QStringLiteral("Formule non renseignée"));
    QCOMPARE(w.result.line.colour, Colour::red);
}

void ResultDisplayTest::copy_puts_the_number_with_a_decimal_comma_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("two_decimals");
    QTest::addColumn<bool>("separator");
    QTest::addColumn<QString>("copied");
    // The copied text drops the thousands space and turns the point into a comma: 1 234.5 becomes
    // 1234,5. A form without a point, such as 1e-05, is copied unchanged.
    QTest::newRow("1 234.5") << QStringLiteral("1234,5") << true << true
                             << QStringLiteral("1234,5");
    QTest::newRow("-0.00") << QStringLiteral("-0,001") << true << false << QStringLiteral("-0,00");
    QTest::newRow("1e-05") << QStringLiteral("0,00001") << false << true << QStringLiteral("1e-05");
    QTest::newRow("0.30") << QStringLiteral("0,1+0,2") << true << false << QStringLiteral("0,30");
}

void ResultDisplayTest::copy_puts_the_number_with_a_decimal_comma() {
    QFETCH(QString, formula);
    QFETCH(bool, two_decimals);
    QFETCH(bool, separator);
    QFETCH(QString, copied);
    auto test = open_window();
    MainWindow& w = *test->window;
    set_options(w, two_decimals, separator);
    // A known text replaces whatever an earlier row copied, so a copy that does nothing cannot
    // pass.
    QGuiApplication::clipboard()->setText(QStringLiteral("avant"));
    evaluate(w, formula);
    click(w.result.copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
}

void ResultDisplayTest::copy_without_a_number_leaves_the_clipboard() {
    auto test = open_window();
    MainWindow& w = *test->window;
    evaluate(w, QStringLiteral("2+3"));
    QGuiApplication::clipboard()->setText(QStringLiteral("avant"));
    // "Réutiliser le résultat()" on an empty box shows a line without ": " and leaves the
    // copy button enabled.
    set_formula(w, QString());
    click(w.formula_buttons.reuse);
    QVERIFY(w.result.copy->isEnabled());
    click(w.result.copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("avant"));
}

void ResultDisplayTest::long_results_stay_readable_in_the_window_data() {
    QTest::addColumn<QByteArray>("definitions");
    QTest::addColumn<QString>("formula");
    QTest::newRow("401 digits") << QByteArray() << QStringLiteral("10^400");
    // F and G call each other without end, so the evaluation can only finish with an error.
    QTest::newRow("error framed by many functions")
        << QByteArray("F[x]=G[x]\nG[x]=F[x]\n") << QStringLiteral("F[1]");
    // Five functions with 90-letter names, each calling the next; the last one fails.
    QByteArray chain;
    // Writes the four linking definitions, a to d, each calling the next letter's function; e is
    // added after the loop and divides by zero. The five names alone make 450 characters.
    for (char level = 'a'; level < 'e'; ++level)
        chain += QByteArray(90, level) + "[x]=" + QByteArray(90, char(level + 1)) + "[x]\n";
    chain += QByteArray(90, 'e') + "[x]=x/0\n";
    QTest::newRow("long names in many frames")
        << chain << QString(90, u'a') + QStringLiteral("[1]");
}

void ResultDisplayTest::long_results_stay_readable_in_the_window() {
    QFETCH(QByteArray, definitions);
    QFETCH(QString, formula);
    auto test = open_window([&](const QDir& dir) {
        if (!definitions.isEmpty()) write_file(dir, QStringLiteral("VARIABLES.TXT"), definitions);
    });
    MainWindow& w = *test->window;
    // Both options are off because, with them on, 10^400 gives the overflow error instead of its
    // digits.
    set_options(w, false, false);
    // The size is taken only once the window is on screen, so that the later comparison is against
    // its real opening size.
    QVERIFY(QTest::qWaitForWindowExposed(w.root.get()));
    const QSize size_before = w.root->size();
    evaluate(w, formula);
    // Guards the test itself: a shorter text might fit without wrapping, and the layout checks
    // would prove nothing.
    QVERIFY(result_text(w).size() > 400);
    settle_layouts();

    QCOMPARE(w.root->size(), size_before);
    QTextEdit* view = w.result.line.view;
    QVERIFY(view->width() <= w.root->width());
    // All of the text is there and wrapped into the line's width, the start in view.
    QCOMPARE(view->toPlainText(), result_text(w));
    QVERIFY(view->document()->size().width() <= view->viewport()->width());
    QVERIFY(view->document()->lineCount() >= 1);
    // More than two line heights shows that the text really was wrapped over several lines.
    QVERIFY(view->document()->documentLayout()->documentSize().height() >
            2 * view->fontMetrics().lineSpacing());
    QCOMPARE(view->verticalScrollBar()->value(), 0);
    QVERIFY(view->height() < w.root->height() / 2);
    // Everything that follows the line is still inside the window.
    const QPoint memory_corner = w.memory.save_buttons[4]->mapTo(w.root.get(), QPoint(0, 0));
    QVERIFY(memory_corner.y() + w.memory.save_buttons[4]->height() <= w.root->height());
    // Copy reads the real text.
    click(w.result.copy);
    if (formula == QStringLiteral("10^400"))
        QCOMPARE(QGuiApplication::clipboard()->text(), digits_401());
}

// Reads the colour actually painted from the view's palette, where the other tests read the
// `colour` field. `ensurePolished` comes first because a widget's palette may not be final until
// the style has polished it.
void ResultDisplayTest::shown_colour_follows_the_outcome() {
    auto test = open_window();
    MainWindow& w = *test->window;
    evaluate(w, QStringLiteral("(1"));
    w.result.line.view->ensurePolished();
    QCOMPARE(w.result.line.view->palette().color(QPalette::Text),
             program_colours(w.root->palette()).failure);
    evaluate(w, QStringLiteral("2"));
    w.result.line.view->ensurePolished();
    QCOMPARE(w.result.line.view->palette().color(QPalette::Text),
             w.root->palette().color(QPalette::WindowText));
}

// The first click turns logging off, so 2+3 must not create the file. After the second click only
// the successful calculation is written: 1/0 leaves no line.
void ResultDisplayTest::logging_follows_its_check_box() {
    auto test = open_window();
    MainWindow& w = *test->window;
    click(w.options.logging);
    evaluate(w, QStringLiteral("2+3"));
    QVERIFY(!QFileInfo::exists(test->dir().filePath(QStringLiteral("JOURNALISATION.TXT"))));
    click(w.options.logging);
    evaluate(w, QStringLiteral("1,5*2"));
    evaluate(w, QStringLiteral("1/0"));
    // Line ends are normalised so that the comparison holds on Windows too. The logged formula has
    // a decimal point and its result a comma.
    QCOMPARE(read_file(test->dir(), QStringLiteral("JOURNALISATION.TXT")).replace("\r\n", "\n"),
             QByteArray("1.5*2 = 3,0\n"));
}

// The `.moc` include after this line is needed because the `Q_OBJECT` class is defined in a source
// file, not a header.
QTEST_MAIN(ResultDisplayTest)
#include "result_display_test.moc"
