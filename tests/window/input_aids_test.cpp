/*
 * Drives the window with simulated keys and clicks and checks what each one does to the result
 * line, its colour, the copy and save buttons, the error marks and the formula text. Each test
 * opens a window of its own with open_window, so no test depends on what another left behind.
 * Functions ending in _data fill a table, and Qt Test runs the function of the same name once per
 * row. Several tests read the marks twice, from the window's own record and from the selections
 * the editor draws, and expect the two to agree.
 */
#include "window/program_colours.h"
#include "window_fixture.h"

#include <QTextBlock>

using namespace velmora;
using namespace velmora::test_support;

using Marks = std::vector<std::pair<int, int>>;
using Action = std::function<void(TestWindow&)>;
// Qt Test keeps row values in QVariant, which needs both types declared at global scope. The Marks
// alias matters too: written out, the comma inside std::pair<int, int> would split the macro's
// argument in two.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Marks)

class InputAidsTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs the private slots in the order declared and treats a slot named like a test
    // plus _data as its table, so a renamed test needs its _data slot renamed with it.
    void effects_of_each_action_data();
    void effects_of_each_action();
    void enter_inserts_a_line_break_and_evaluates_nothing();
    void shift_enter_is_a_line_break_too();
    void reuse_wraps_the_trimmed_formula();
    void insert_gives_the_canonical_text_of_the_last_result_data();
    void insert_gives_the_canonical_text_of_the_last_result();
    void insertions_go_to_the_insertion_cursor();
    void picker_choice_of_the_shown_entry_inserts_it();
    void marks_land_on_the_first_line_data();
    void marks_land_on_the_first_line();
    void marks_count_unicode_characters();
    void marks_follow_their_characters_data();
    void marks_follow_their_characters();
    void a_later_success_keeps_the_marks();
    void the_next_marking_replaces_the_marks();
};

namespace {

// Marks as the window keeps them; a record changed without the editor's selections being set again
// would differ from shown_marks.
Marks marks_of(const MainWindow& w) {
    return marked_positions(w.formula.marks);
}

// Marks shown in the box, read from the widget itself.
Marks shown_marks(const MainWindow& w) {
    Marks shown;
    // A cursor collapses to an empty selection once its characters are deleted; such an entry
    // paints nothing and is skipped. The pairs are document positions with the end left out, so
    // {0, 1} is the first character alone.
    for (const QTextEdit::ExtraSelection& selection : w.formula.editor->extraSelections())
        if (selection.cursor.hasSelection())
            shown.emplace_back(selection.cursor.selectionStart(), selection.cursor.selectionEnd());
    return shown;
}

void key(TestWindow& t, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(t.window->formula.editor, k, modifiers);
}

// Opens the picker's list, moves `down` entries and confirms, as a user would.
void choose_entry(QComboBox* picker, int down) {
    // The list must be open before the keys are sent: they go to its view, where Down only moves
    // the highlight and Return confirms. With down = 0 the shown entry is confirmed and the index
    // doesn't change, a case Qt reports through activated and not through currentIndexChanged.
    picker->showPopup();
    for (int i = 0; i < down; ++i) QTest::keyClick(picker->view(), Qt::Key_Down);
    QTest::keyClick(picker->view(), Qt::Key_Return);
}

void choose_shown_entry(QComboBox* picker) {
    choose_entry(picker, 0);
}

}  // namespace

// Starting point of every row: the formula (1/8 was marked, then completed by typing ")"
// and evaluated successfully, so the window shows a result and a mark at once; slot 2
// holds 7.
void InputAidsTest::effects_of_each_action_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("result_line");  // "=" when unchanged
    QTest::addColumn<bool>("red");
    QTest::addColumn<bool>("copy_enabled");
    QTest::addColumn<bool>("memo_enabled");
    QTest::addColumn<Marks>("marks");
    QTest::addColumn<QString>("formula");  // "=" when unchanged

    const QString same = QStringLiteral("=");
    const Marks kept{{0, 1}};
    const Marks none;
    // Moving the cursor is enough to empty the result line and disable the copy and save buttons,
    // though the formula is unchanged; the mark stays.
    QTest::newRow("arrow key") << Action([](TestWindow& t) { key(t, Qt::Key_Left); }) << QString()
                               << false << false << false << kept << same;
    QTest::newRow("shift+arrow selects")
        << Action([](TestWindow& t) { key(t, Qt::Key_Left, Qt::ShiftModifier); }) << QString()
        << false << false << false << kept << same;
    QTest::newRow("ctrl+c over a selection") << Action([](TestWindow& t) {
        t.window->formula.editor->selectAll();
        key(t, Qt::Key_C, Qt::ControlModifier);
    }) << QString() << false << false << false
                                             << kept << same;
    // The keys that change neither the text nor the cursor keep the result for the keyboard
    // user: a modifier alone starts a chord, the others leave the box or copy the result.
    const std::vector<std::pair<const char*, Action>> kept_by_keys{
        {"shift alone", [](TestWindow& t) { key(t, Qt::Key_Shift); }},
        {"ctrl alone", [](TestWindow& t) { key(t, Qt::Key_Control); }},
        {"ctrl+c without a selection",
         [](TestWindow& t) { key(t, Qt::Key_C, Qt::ControlModifier); }},
        {"ctrl+tab", [](TestWindow& t) { key(t, Qt::Key_Tab, Qt::ControlModifier); }},
        {"shift+tab", [](TestWindow& t) { key(t, Qt::Key_Backtab, Qt::ShiftModifier); }},
    };
    for (const auto& [name, action] : kept_by_keys)
        QTest::newRow(name) << action << same << false << true << true << kept << same;
    // Unlike an arrow key, Escape leaves the save buttons enabled; its expected values are those
    // of the "clear formula" row.
    QTest::newRow("escape") << Action([](TestWindow& t) { key(t, Qt::Key_Escape); }) << QString()
                            << false << false << true << none << QString();
    QTest::newRow("typed character") << Action([](TestWindow& t) {
        QTest::keyClicks(t.window->formula.editor, QStringLiteral("*2"));
    }) << QString() << false << false << false
                                     << kept << QStringLiteral("(1/8)*2");
    QTest::newRow("backspace") << Action([](TestWindow& t) { key(t, Qt::Key_Backspace); })
                               << QString() << false << false << false << kept
                               << QStringLiteral("(1/8");
    QTest::newRow("evaluate again")
        << Action([](TestWindow& t) { click(t.window->formula_buttons.evaluate); })
        << QStringLiteral("Résultat : 0.12") << false << true << true << kept << same;
    QTest::newRow("reuse") << Action([](TestWindow& t) { click(t.window->formula_buttons.reuse); })
                           << same << false << true << true << none << QStringLiteral("((1/8))");
    // The message replaces the result in red, yet the copy and save buttons are expected to stay
    // enabled.
    QTest::newRow("reuse of an empty box") << Action([](TestWindow& t) {
        set_formula(*t.window, QString());
        click(t.window->formula_buttons.reuse);
    }) << QStringLiteral("Formule non renseignée")
                                           << true << true << true << none << QString();
    // Inserts the full value 0.125 at the cursor, not the 0.12 that the line shows with two
    // decimals.
    QTest::newRow("insert last result")
        << Action([](TestWindow& t) { click(t.window->formula_buttons.insert_result); }) << same
        << false << true << true << kept << QStringLiteral("(1/8)0.125");
    QTest::newRow("clear formula")
        << Action([](TestWindow& t) { click(t.window->formula_buttons.clear); }) << QString()
        << false << false << true << none << QString();
    // One step down from ABS[nombre], the entry shown at first, reaches RC[nombre]. An insertion
    // by a picker empties the line as typing does but leaves the copy and save buttons enabled.
    QTest::newRow("function picker")
        << Action([](TestWindow& t) { choose_entry(t.window->pickers.functions, 1); }) << QString()
        << false << true << true << kept << QStringLiteral("(1/8)RC[nombre]");
    QTest::newRow("variable picker")
        << Action([](TestWindow& t) { choose_shown_entry(t.window->pickers.variables); })
        << QString() << false << true << true << kept << QStringLiteral("(1/8)RM2");
    QTest::newRow("recall") << Action([](TestWindow& t) {
        click(t.window->memory.recall_buttons[1]);
    }) << QString() << false << true
                            << true << kept << QStringLiteral("(1/8)7");
    // The result already shown is written again in the new format, 0.12 becoming 0.125, without a
    // click on evaluate or a change to the text.
    QTest::newRow("untick two decimals")
        << Action([](TestWindow& t) { click(t.window->options.two_decimals); })
        << QStringLiteral("Résultat : 0.125") << false << true << true << kept << same;
    QTest::newRow("untick separator")
        << Action([](TestWindow& t) { click(t.window->options.thousand_separator); })
        << QStringLiteral("Résultat : 0.12") << false << true << true << kept << same;
    const std::vector<std::pair<const char*, Action>> inert{
        {"save M1", [](TestWindow& t) { click(t.window->memory.save_buttons[0]); }},
        {"clear memory", [](TestWindow& t) { click(t.window->memory.clear); }},
        {"copy", [](TestWindow& t) { click(t.window->result.copy); }},
        {"clear log", [](TestWindow& t) { click(t.window->log.clear); }},
        {"view log", [](TestWindow& t) { click(t.window->log.view); }},
        {"edit definitions", [](TestWindow& t) { click(t.window->edit_button); }},
        {"untick on top", [](TestWindow& t) { click(t.window->options.stay_on_top); }},
        {"untick logging", [](TestWindow& t) { click(t.window->options.logging); }},
    };
    for (const auto& [name, action] : inert)
        QTest::newRow(name) << action << same << false << true << true << kept << same;
}

// Brings the window to the shared starting point, runs the row's action once and compares the
// result line, buttons, marks and text together, so an unexpected side effect fails the row even
// if the action's main effect is right.
void InputAidsTest::effects_of_each_action() {
    QFETCH(Action, action);
    QFETCH(QString, result_line);
    QFETCH(bool, red);
    QFETCH(bool, copy_enabled);
    QFETCH(bool, memo_enabled);
    QFETCH(Marks, marks);
    QFETCH(QString, formula);

    // The file must exist before the window opens. Its empty first line leaves slot 1 empty and
    // its second puts 7 in slot 2.
    auto test = open_window(
        [](const QDir& dir) { write_file(dir, QStringLiteral("MEMOIRE.TXT"), "\n7\n"); });
    MainWindow& w = *test->window;
    evaluate(w, QStringLiteral("(1/8"));
    QCOMPARE(marks_of(w), (Marks{{0, 1}}));
    // The missing parenthesis is typed at the end rather than set with set_formula, which would
    // replace the characters and lose the mark at 0.
    QTest::keyClick(w.formula.editor, Qt::Key_End);
    QTest::keyClick(w.formula.editor, Qt::Key_ParenRight);
    click(w.formula_buttons.evaluate);
    // Checks the starting point itself: a row that expects an empty line or a disabled button
    // proves nothing if the window began that way.
    QCOMPARE(result_text(w), QStringLiteral("Résultat : 0.12"));
    QVERIFY(w.result.copy->isEnabled());
    QVERIFY(w.formula_buttons.insert_result->isEnabled());
    const QString before = w.formula.editor->toPlainText();

    action(*test);

    QCOMPARE(result_text(w),
             result_line == QStringLiteral("=") ? QStringLiteral("Résultat : 0.12") : result_line);
    QCOMPARE(w.result.line.view->toPlainText(), result_text(w));
    QCOMPARE(w.result.line.colour, red ? Colour::red : Colour::plain_text);
    QCOMPARE(w.result.copy->isEnabled(), copy_enabled);
    for (QPushButton* save : w.memory.save_buttons) QCOMPARE(save->isEnabled(), memo_enabled);
    QVERIFY(w.formula_buttons.insert_result->isEnabled());
    QCOMPARE(marks_of(w), marks);
    QCOMPARE(shown_marks(w), marks);
    QCOMPARE(w.formula.editor->toPlainText(), formula == QStringLiteral("=") ? before : formula);
}

void InputAidsTest::enter_inserts_a_line_break_and_evaluates_nothing() {
    auto test = open_window();
    MainWindow& w = *test->window;
    evaluate(w, QStringLiteral("2+3"));
    QTest::keyClick(w.formula.editor, Qt::Key_Return);
    QTest::keyClicks(w.formula.editor, QStringLiteral("+1"));
    QCOMPARE(formula_box_text(w.formula), QStringLiteral("2+3\n+1"));
    QVERIFY(result_text(w).isEmpty());
    QVERIFY(!w.result.copy->isEnabled());
}

void InputAidsTest::shift_enter_is_a_line_break_too() {
    auto test = open_window();
    MainWindow& w = *test->window;
    QTest::keyClicks(w.formula.editor, QStringLiteral("(1+"));
    // Qt inserts a line separator character for Shift+Enter instead of starting a new block;
    // formula_box_text is expected to give it as an ordinary line break.
    QTest::keyClick(w.formula.editor, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(w.formula.editor, QStringLiteral("2)"));
    QCOMPARE(formula_box_text(w.formula), QStringLiteral("(1+\n2)"));
    click(w.formula_buttons.evaluate);
    QCOMPARE(result_text(w), QStringLiteral("Résultat : 3.0"));

    // The first line ends at the separator: a mark past it shows nowhere.
    set_formula(w, QString());
    // The text becomes 1+2, a separator, then (3. The unclosed parenthesis lies on the second
    // line, so the error is reported in words but nothing is highlighted.
    QTest::keyClicks(w.formula.editor, QStringLiteral("1+2"));
    QTest::keyClick(w.formula.editor, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(w.formula.editor, QStringLiteral("(3"));
    click(w.formula_buttons.evaluate);
    QCOMPARE(result_text(w), QStringLiteral("Erreur : Problème de parenthèses ou syntaxe"));
    QCOMPARE(shown_marks(w), Marks{});
}

void InputAidsTest::reuse_wraps_the_trimmed_formula() {
    auto test = open_window();
    MainWindow& w = *test->window;
    evaluate(w, QStringLiteral(" \n 1+2 \t\n"));
    QCOMPARE(result_text(w), QStringLiteral("Résultat : 3.0"));
    click(w.formula_buttons.reuse);
    QCOMPARE(w.formula.editor->toPlainText(), QStringLiteral("(1+2)"));
    // 5 is the length of (1+2), so the cursor stands behind the closing parenthesis. What is typed
    // next applies to the whole: (1+2)*2 gives 6, where 1+2*2 would give 5.
    QCOMPARE(w.formula.editor->textCursor().position(), 5);
    QCOMPARE(result_text(w), QStringLiteral("Résultat : 3.0"));
    QTest::keyClicks(w.formula.editor, QStringLiteral("*2"));
    click(w.formula_buttons.evaluate);
    QCOMPARE(result_text(w), QStringLiteral("Résultat : 6.0"));
}

void InputAidsTest::insert_gives_the_canonical_text_of_the_last_result_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("two_decimals");
    QTest::addColumn<bool>("separator");
    QTest::addColumn<QString>("inserted");
    // Two formulas under the four settings of the options give eight rows; the inserted text is
    // the same for all four, because display options must not change it.
    for (bool two : {true, false}) {
        for (bool separator : {true, false}) {
            const QByteArray options = QByteArray(two ? " two" : "") + (separator ? " sep" : "");
            QTest::newRow(("1/4" + options).constData())
                << QStringLiteral("1/4") << two << separator << QStringLiteral("0.25");
            QTest::newRow(("2+3" + options).constData())
                << QStringLiteral("2+3") << two << separator << QStringLiteral("5");
        }
    }
    QTest::newRow("1/3") << QStringLiteral("1/3") << true << true
                         << QStringLiteral("0.3333333333333333");
}

void InputAidsTest::insert_gives_the_canonical_text_of_the_last_result() {
    QFETCH(QString, formula);
    QFETCH(bool, two_decimals);
    QFETCH(bool, separator);
    QFETCH(QString, inserted);
    auto test = open_window();
    MainWindow& w = *test->window;
    // Both options start ticked, so a click is needed only where the row wants one off; clicking
    // in the other case would invert the setting.
    if (!two_decimals) click(w.options.two_decimals);
    if (!separator) click(w.options.thousand_separator);
    evaluate(w, formula);
    set_formula(w, QStringLiteral("x="));
    click(w.formula_buttons.insert_result);
    QCOMPARE(w.formula.editor->toPlainText(), QStringLiteral("x=") + inserted);
}

void InputAidsTest::insertions_go_to_the_insertion_cursor() {
    auto test = open_window(
        [](const QDir& dir) { write_file(dir, QStringLiteral("MEMOIRE.TXT"), "12\n"); });
    MainWindow& w = *test->window;
    evaluate(w, QStringLiteral("2+3"));
    set_formula(w, QStringLiteral("a+b"));
    // A selection stays in place; the text goes where the cursor stands.
    QTextCursor cursor = w.formula.editor->textCursor();
    // The anchor is at 0 and the cursor at 1, so a is selected and the insertion point lies behind
    // it.
    cursor.setPosition(0);
    cursor.setPosition(1, QTextCursor::KeepAnchor);
    w.formula.editor->setTextCursor(cursor);
    // With the focus on a button, the insertion has to use the cursor kept by the editor and not
    // depend on the box being focused.
    w.formula_buttons.evaluate->setFocus();
    click(w.formula_buttons.insert_result);
    // The selected a is not replaced. The cursor now stands behind the 5, and the recall continues
    // there, giving a512+b.
    QCOMPARE(w.formula.editor->toPlainText(), QStringLiteral("a5+b"));
    click(w.memory.recall_buttons[0]);
    QCOMPARE(w.formula.editor->toPlainText(), QStringLiteral("a512+b"));
    QCOMPARE(w.formula.editor->textCursor().position(), 4);
}

void InputAidsTest::picker_choice_of_the_shown_entry_inserts_it() {
    auto test = open_window();
    MainWindow& w = *test->window;
    evaluate(w, QStringLiteral("2+3"));
    QCOMPARE(w.pickers.functions->currentText(), QStringLiteral("ABS[nombre]"));
    choose_shown_entry(w.pickers.functions);
    QCOMPARE(w.formula.editor->toPlainText(), QStringLiteral("2+3ABS[nombre]"));
    QVERIFY(result_text(w).isEmpty());
    QVERIFY(w.result.copy->isEnabled());
}

void InputAidsTest::marks_land_on_the_first_line_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<Marks>("marks");
    QTest::newRow("(1+2") << QStringLiteral("(1+2") << Marks{{0, 1}};
    QTest::newRow(")1+2(") << QStringLiteral(")1+2(") << Marks{{0, 1}, {4, 5}};
    // The neighbouring marks {0, 1} and {1, 2} are expected as the single range {0, 2}.
    QTest::newRow("((1 touching") << QStringLiteral("((1") << Marks{{0, 2}};
    QTest::newRow("())( one range") << QStringLiteral("())(") << Marks{{2, 4}};
    QTest::newRow("100,000 ) one range") << QString(100'000, u')') << Marks{{0, 100'000}};
    // Positions count from the trimmed formula but are laid on the box's first line as it stands:
    // the parenthesis is at index 2 and the mark at 0.
    QTest::newRow("leading blanks") << QStringLiteral("  (1+2") << Marks{{0, 1}};
    QTest::newRow("formula on the second line") << QStringLiteral("\n(1+2") << Marks{};
    // Trimming changes nothing here, so the parenthesis is at 4; the first line has one character,
    // and a mark beyond it is dropped.
    QTest::newRow("first line shorter") << QStringLiteral("x\n1+(2") << Marks{};
    QTest::newRow("first line of blanks") << QStringLiteral("\t\t\t\n(1") << Marks{{0, 1}};
    QTest::newRow("1/0") << QStringLiteral("1/0") << Marks{{2, 3}};
    // The 00 after the first slash covers 2 to 4 and the last 0 covers 9 to 10.
    QTest::newRow("1/00.5+1/0") << QStringLiteral("1/00.5+1/0") << Marks{{2, 4}, {9, 10}};
    QTest::newRow("1//0 marks nothing") << QStringLiteral("1//0") << Marks{};
}

void InputAidsTest::marks_land_on_the_first_line() {
    QFETCH(QString, formula);
    QFETCH(Marks, marks);
    auto test = open_window();
    MainWindow& w = *test->window;
    evaluate(w, formula);
    QCOMPARE(marks_of(w), marks);
    QCOMPARE(shown_marks(w), marks);
    for (const QTextEdit::ExtraSelection& selection : w.formula.editor->extraSelections()) {
        QCOMPARE(selection.format.background().color(), QColor(Qt::yellow));
        QCOMPARE(selection.format.foreground().color(),
                 program_colours(w.root->palette()).mark_text);
    }
}

void InputAidsTest::marks_count_unicode_characters() {
    auto test = open_window();
    MainWindow& w = *test->window;
    // U+1F600 takes two UTF-16 units; the first line ends after "1" and nothing is marked
    // past it.
    set_formula(w, QStringLiteral("a\U0001F600(1\nsuite"));
    EvaluationOutcome outcome;
    // The outcome is built by hand to reach past the line. In characters the line is a, U+1F600, (
    // and 1: {1, 2} becomes 1 to 3 because the second character takes two units, {3, 40} is cut to
    // 4 to 5, and {9, 12} vanishes.
    outcome.marks = std::vector<ErrorMark>{{1, 2}, {3, 40}, {9, 12}};
    apply_outcome(evaluation_areas(w), outcome, w.context);
    QCOMPARE(marks_of(w), (Marks{{1, 3}, {4, 5}}));
}

void InputAidsTest::marks_follow_their_characters_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("typed");  // empty: Delete at the position
    QTest::addColumn<Marks>("marks");
    QTest::newRow("typed right after")
        << QStringLiteral("(1+2") << 1 << QStringLiteral("x") << Marks{{0, 1}};
    QTest::newRow("typed right before")
        << QStringLiteral("(1+2") << 0 << QStringLiteral("x") << Marks{{1, 2}};
    // The evaluation gives one range, 0 to 2; typing x in its middle must split it and leave x
    // unmarked.
    QTest::newRow("typed between two marks")
        << QStringLiteral("((1") << 1 << QStringLiteral("x") << Marks{{0, 1}, {2, 3}};
    QTest::newRow("line break typed before")
        << QStringLiteral("(1") << 0 << QStringLiteral("\r") << Marks{{1, 2}};
    QTest::newRow("marked character deleted")
        << QStringLiteral("(1+2") << 0 << QString() << Marks{};
    QTest::newRow("one of two deleted") << QStringLiteral("((1") << 0 << QString() << Marks{{0, 1}};
}

void InputAidsTest::marks_follow_their_characters() {
    QFETCH(QString, formula);
    QFETCH(int, position);
    QFETCH(QString, typed);
    QFETCH(Marks, marks);
    auto test = open_window();
    MainWindow& w = *test->window;
    evaluate(w, formula);
    put_cursor(w, position);
    if (typed.isEmpty())
        QTest::keyClick(w.formula.editor, Qt::Key_Delete);
    else if (typed == QStringLiteral("\r"))
        QTest::keyClick(w.formula.editor, Qt::Key_Return);
    else
        QTest::keyClicks(w.formula.editor, typed);
    QCOMPARE(marks_of(w), marks);
    QCOMPARE(shown_marks(w), marks);
}

void InputAidsTest::a_later_success_keeps_the_marks() {
    auto test = open_window();
    MainWindow& w = *test->window;
    evaluate(w, QStringLiteral("(1+2"));
    QCOMPARE(result_text(w), QStringLiteral("Erreur : Problème de parenthèses ou syntaxe"));
    QCOMPARE(w.result.line.colour, Colour::red);
    QTest::keyClick(w.formula.editor, Qt::Key_End);
    QTest::keyClicks(w.formula.editor, QStringLiteral(")"));
    click(w.formula_buttons.evaluate);
    QCOMPARE(result_text(w), QStringLiteral("Résultat : 3.0"));
    QCOMPARE(w.result.line.colour, Colour::plain_text);
    QCOMPARE(shown_marks(w), (Marks{{0, 1}}));
    // A failure that does not mark leaves them as well.
    QTest::keyClicks(w.formula.editor, QStringLiteral("+ABS[1"));
    click(w.formula_buttons.evaluate);
    // The formula is now (1+2)+ABS[1, where the bracket has index 9 counted from zero.
    QCOMPARE(result_text(w), QStringLiteral("Erreur : crochet non fermé à la position 9"));
    QCOMPARE(shown_marks(w), (Marks{{0, 1}}));
}

void InputAidsTest::the_next_marking_replaces_the_marks() {
    auto test = open_window();
    MainWindow& w = *test->window;
    evaluate(w, QStringLiteral("(1+2"));
    set_formula(w, QStringLiteral("1+(2"));
    QCOMPARE(marks_of(w), Marks{});  // the old characters were replaced
    evaluate(w, QStringLiteral("1+(2"));
    QCOMPARE(shown_marks(w), (Marks{{2, 3}}));
    put_cursor(w, 0);
    QTest::keyClicks(w.formula.editor, QStringLiteral("1/0+"));
    // Four characters typed in front move the mark from 2 to 6.
    QCOMPARE(shown_marks(w), (Marks{{6, 7}}));
    QTest::keyClick(w.formula.editor, Qt::Key_End);
    QTest::keyClick(w.formula.editor, Qt::Key_ParenRight);
    click(w.formula_buttons.evaluate);
    QCOMPARE(result_text(w), QStringLiteral("Erreur : Division par zéro détectée"));
    // The formula is 1/0+1+(2) by now: the zero at 2 is marked and the older mark at 6 is gone,
    // not added to.
    QCOMPARE(shown_marks(w), (Marks{{2, 3}}));
    set_formula(w, QStringLiteral("1//0"));
    click(w.formula_buttons.evaluate);
    QCOMPARE(shown_marks(w), Marks{});
}

// Generates the main function that creates the application and runs the tests. The .moc file is
// included because a class with Q_OBJECT defined in a source file needs its generated code
// compiled in the same place.
QTEST_MAIN(InputAidsTest)
#include "input_aids_test.moc"
