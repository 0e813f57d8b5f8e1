// Large and hostile definitions and formulas: each ends with its right result or with a
// French failure, and the control characters a message quotes are shown by their code.

#include "engine/functions.h"
#include "engine/pipeline.h"
#include "tests/engine/hand_definitions.h"
#include "tests/shown.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using namespace Qt::StringLiterals;
using test_support::run;
using test_support::shown;

// The i-th name of three letters of either case ("aaa", "aab", ...).
QString three_letter_name(int i) {
    static const QString letters = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"_s;
    const auto n = static_cast<int>(letters.size());
    return QString(letters[i / (n * n) % n]) + letters[i / n % n] + letters[i % n];
}

// `count` variables worth 1, then S, their sum.
Definitions variables_and_their_sum(int count) {
    Definitions definitions;
    QString sum;
    for (int i = 0; i < count; ++i) {
        definitions.variables.push_back({three_letter_name(i), u"1"_s});
        sum += (i == 0 ? u""_s : u"+"_s) + three_letter_name(i);
    }
    definitions.variables.push_back({u"S"_s, sum});
    add_built_in_functions(definitions.functions);
    return definitions;
}

QString numbered_name(int i) {
    return u"v"_s + QString::number(i).rightJustified(5, u'0');
}

// A definitions file of 100,000 variables and their sum (a megabyte), and of 10,000: the
// sum is computed, and 1+1 still gives 2.
TEST(LargeInputs, SumOfManyVariables) {
    for (int count : {10'000, 100'000}) {
        SCOPED_TRACE(count);
        const Definitions definitions = variables_and_their_sum(count);
        EXPECT_EQ(run(u"1+1", definitions).result_line, u"Résultat : 2"_s);
        EXPECT_EQ(run(u"S", definitions).result_line, u"Résultat : "_s + QString::number(count));
    }
}

// A formula naming 10,000 variables, each once.
TEST(LargeInputs, FormulaNamingManyVariables) {
    Definitions definitions;
    QString formula;
    for (int i = 0; i < 10'000; ++i) {
        definitions.variables.push_back({numbered_name(i), QString::number(i % 7)});
        formula += (i == 0 ? u""_s : u"+"_s) + numbered_name(i);
    }
    long long sum = 0;
    for (int i = 0; i < 10'000; ++i) sum += i % 7;
    EXPECT_EQ(run(formula, definitions).result_line, u"Résultat : "_s + QString::number(sum));
}

// A function naming 1,000 variables called 2,048 times through a tree of 11 functions: the
// sum of every call, or the work bound, named.
TEST(LargeInputs, TreeOfFunctionsNamingManyVariables) {
    Definitions definitions;
    QString leaf = u"x"_s;
    for (int i = 0; i < 1000; ++i) {
        definitions.variables.push_back({numbered_name(i), u"1"_s});
        leaf += u"+"_s + numbered_name(i);
    }
    for (int level = 0; level < 10; ++level) {
        const QString next = u"T"_s + QString::number(level + 1) + u"[x]"_s;
        definitions.functions[u"T"_s + QString::number(level)] = {{u"x"_s}, next + u"+"_s + next};
    }
    definitions.functions[u"T10"_s] = {{u"x"_s}, u"L[x]+L[x]"_s};
    definitions.functions[u"L"_s] = {{u"x"_s}, leaf};
    add_built_in_functions(definitions.functions);
    const EvaluationOutcome outcome = run(u"T0[1]", definitions);
    if (outcome.colour == Colour::plain_text) {
        EXPECT_EQ(outcome.result_line, u"Résultat : "_s + QString::number(2048 * 1001));
    } else {
        EXPECT_EQ(outcome.failure_kind, FailureKind::overflow);
        EXPECT_TRUE(outcome.result_line.startsWith(u"Erreur : Erreur dans la fonction T0: "_s))
            << shown(outcome.result_line);
        EXPECT_TRUE(outcome.result_line.contains(u"limite de travail"_s))
            << shown(outcome.result_line);
    }
}

// A megabyte of calls whose arguments are whole numbers of 100,000 digits: the work bound
// stops it, naming what was too large.
TEST(LargeInputs, CallsWithHugeArguments) {
    Definitions definitions;
    definitions.functions[u"F"_s] = {{u"x"_s}, u"1"_s};
    add_built_in_functions(definitions.functions);
    const QString call = u"F[9**104700]"_s;
    QString formula = call;
    while (formula.size() + call.size() + 1 < 1'000'000) formula += u'+' + call;
    const EvaluationOutcome outcome = run(formula, definitions);
    EXPECT_EQ(outcome.failure_kind, FailureKind::overflow);
    EXPECT_TRUE(
        outcome.result_line.startsWith(u"Erreur : dépassement de capacité : calcul trop long"_s))
        << shown(outcome.result_line.left(200));
    EXPECT_EQ(outcome.memo_buttons, ButtonChange::disable);

    // A few such calls are computed.
    EXPECT_EQ(run(call + u"+"_s + call, definitions).result_line, u"Résultat : 2"_s);
}

// Ordinary work stays far from the bound: the template definitions and a short call, and a
// megabyte of arithmetic over them.
TEST(LargeInputs, OrdinaryWorkIsFarFromTheBound) {
    const Definitions definitions = test_support::template_definitions();
    EvaluationBudget budget;
    const Expected<ResolvedVariables> variables = resolve_variables(definitions.variables, budget);
    ASSERT_TRUE(variables.has_value());
    const Expected<QString> expanded = resolve_nested_functions(
        u"Calcul_TTC[100;0.2]+FonctionB[3]"_s, definitions.functions, *variables, budget);
    ASSERT_TRUE(expanded.has_value());
    EXPECT_LT(budget.work, 1000);

    const QString piece = u"(1234,5*2+3)/7-TxTVA_TN*(3-1,5)/4+2^10-7\\2+"_s;
    QString formula;
    while (formula.size() < 1'000'000) formula += piece;
    const EvaluationOutcome outcome = run(formula + u"1"_s, definitions);
    EXPECT_EQ(outcome.colour, Colour::plain_text) << shown(outcome.result_line.left(200));
}

// A megabyte of ")" is one marked range, and the outcome stays small.
TEST(LargeInputs, MegabyteOfClosingParenthesesIsOneMark) {
    const EvaluationOutcome outcome = run(QString(1'000'000, u')'), {});
    EXPECT_EQ(outcome.result_line, u"Erreur : Problème de parenthèses ou syntaxe"_s);
    EXPECT_EQ(outcome.marks, std::optional(std::vector<ErrorMark>{{0, 1'000'000}}));
}

// A formula longer than any that can be computed is refused before its checks and before
// the files are read, as replacing its variable names would refuse it.
TEST(LargeInputs, FormulaPastTheLongestIsRefusedAtOnce) {
    bool files_read = false;
    WorkingFiles files = no_working_files();
    files.load_definitions = [&files_read] {
        files_read = true;
        return Expected<SharedDefinitions>(std::make_shared<const Definitions>());
    };
    EngineState state;
    const QString too_long(max_formula_length + 1, u')');
    const EvaluationOutcome refused = evaluate_expression(too_long, {}, state, files);
    EXPECT_EQ(
        refused.result_line,
        u"Erreur : dépassement de capacité : calcul trop long, la limite de travail d'une évaluation est atteinte par le remplacement des noms de variables"_s);
    EXPECT_EQ(refused.colour, Colour::red);
    EXPECT_EQ(refused.failure_kind, FailureKind::overflow);
    EXPECT_EQ(refused.memo_buttons, ButtonChange::disable);
    EXPECT_EQ(refused.copy_button, ButtonChange::leave);
    EXPECT_TRUE(refused.refresh_insert_button);
    EXPECT_FALSE(files_read);
}

// A NUL or another control character in a value is shown by its code in the message.
TEST(LargeInputs, ControlCharactersInMessagesAreShownByTheirCode) {
    struct Row {
        QString value;
        QString shown_token;
    };
    const Row rows[] = {
        {u"1"_s + QChar(0) + u"2"_s, u"U+0000"_s},
        {u"1"_s + QChar(0x1B) + u"2"_s, u"U+001B"_s},
        {u"1"_s + QChar(0x202E) + u"2"_s, u"U+202E"_s},
        {u"1"_s + QChar(0x85) + u"2"_s, u"U+0085"_s},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shown_token.toStdString());
        Definitions definitions;
        definitions.variables = {{u"X"_s, row.value}};
        const EvaluationOutcome outcome = run(u"X"_s, definitions);
        EXPECT_EQ(outcome.result_line,
                  u"Erreur : Erreur dans la variable X: syntaxe invalide : « "_s + row.shown_token +
                      u" » inattendu à la position 1"_s)
            << shown(outcome.result_line);
    }
}

}  // namespace
}  // namespace velmora
