/*
 * Evaluates calls of built-in and user-defined functions, mostly through the whole pipeline from
 * formula to displayed line, and in the later tests directly through resolve_nested_functions and
 * evaluate_function. Pipeline tests compare the complete French result line and the failure kind,
 * which together show where a failure arose and which function frames it passed through. Direct
 * tests first resolve the variables, then pass an EvaluationBudget by reference, which counts
 * calls, work and depth as evaluation goes on. The bounds tests build families of functions whose
 * call counts are known exactly, so that one chosen limit is reached before the others.
 */
#include "engine/functions.h"
#include "engine/evaluator.h"
#include "engine/number_text.h"
#include "tests/engine/hand_definitions.h"
#include "tests/shown.h"

#include <gtest/gtest.h>

#include <optional>

namespace velmora {
namespace {

using namespace Qt::StringLiterals;
using test_support::run;
using test_support::shown;
using test_support::template_definitions;

// The template's tables plus the functions a row needs, given as "head=formula" pairs.
Definitions template_with(std::initializer_list<std::pair<QString, FunctionDef>> functions) {
    // Works on a copy, so the template's own tables stay as they are for other tests.
    Definitions definitions = template_definitions();
    // Assignment replaces a function of the same name, so a test can override one of the
    // template's.
    for (const auto& [name, function] : functions) definitions.functions[name] = function;
    return definitions;
}

// Adds the prefix a failing result line carries, so that the rows hold the message alone.
QString error_line(const QString& message) {
    return u"Erreur : "_s + message;
}

// One formula and what the pipeline must answer. The kind is left out for a formula that succeeds.
struct Row {
    const char16_t* formula;
    QString line;
    std::optional<FailureKind> kind = std::nullopt;
};

// Both parts of the outcome are compared, so a row without a kind also requires that no failure
// was reported. With defaults false a value appears in full, as in 39.702233250620345; with true
// the default display options apply and the same value reads 39.7.
void expect_lines(const Definitions& definitions, std::initializer_list<Row> rows,
                  bool defaults = false) {
    for (const Row& row : rows) {
        SCOPED_TRACE(shown(row.formula));
        const EvaluationOutcome outcome = run(row.formula, definitions, defaults);
        EXPECT_EQ(outcome.result_line, row.line) << shown(outcome.result_line);
        EXPECT_EQ(outcome.failure_kind, row.kind);
    }
}

// A call's result replaces the call as plain text, without parentheses. FonctionA[-3]^2 therefore
// becomes -9**2, where the power binds tighter than the sign, and gives -81, while ABS[-3]^2
// becomes 3**2. Arguments are separated by semicolons, which leaves the comma free as a decimal
// sign in "100,5", and blanks or line breaks around an argument do not matter.
TEST(UserFunctions, CallsOfTheTemplateAndBuiltIns) {
    expect_lines(template_definitions(),
                 {
                     {u"FonctionB[3]", u"Résultat : 19"_s},
                     {u"FonctionA[-3]", u"Résultat : -9"_s},
                     {u"Calcul_TTC[100;TxTVA_TN]", u"Résultat : 120.0"_s},
                     {u"Calcul_TTC[100;20%]", u"Résultat : 120.0"_s},
                     {u"Calcul_TTC[100,5;0]", u"Résultat : 100.5"_s},
                     {u"ABS[RC[16]-10]", u"Résultat : 6.0"_s},
                     {u"RSP_FS[1000;2;100;10;100;0.2;0.25]", u"Résultat : 39.702233250620345"_s},
                     {u"ABS[-3]^2", u"Résultat : 9"_s},
                     {u"FonctionA[-3]^2", u"Résultat : -81"_s},
                     {u"ABS[\n-1\n]", u"Résultat : 1"_s},
                     {u"ABS[ \t-1 ]+RC[ 4 ]", u"Résultat : 3.0"_s},
                     {u"2*(ABS[-1]+FonctionB[FonctionA[2]])", u"Résultat : 54"_s},
                 });
}

// Same calls as above with the display options on: a whole result gains a decimal and a long one
// is shortened.
TEST(UserFunctions, DisplayedWithTheDefaultOptions) {
    expect_lines(template_definitions(),
                 {
                     {u"FonctionB[3]", u"Résultat : 19.0"_s},
                     {u"RSP_FS[1000;2;100;10;100;0.2;0.25]", u"Résultat : 39.7"_s},
                 },
                 true);
}

// A frame, "Erreur dans la fonction …", is added when a function's own formula fails. An unknown
// name, a wrong number of arguments or a failing argument is reported without one. Names are
// case-sensitive and take in the whole word before the bracket: once ABS[3] has become 3, the text
// reads 3RC[4] and the name is 3RC.
TEST(UserFunctions, FailuresAndTheirFrames) {
    expect_lines(
        template_definitions(),
        {
            {u"RC[-4]",
             error_line(u"Erreur dans la fonction RC: racine carrée d'un nombre négatif"_s),
             FailureKind::domain},
            {u"ABS[1;2]", error_line(u"Nombre d'arguments incorrect pour la fonction ABS"_s),
             FailureKind::function},
            {u"Inconnue[1]", error_line(u"Fonction non définie : Inconnue"_s),
             FailureKind::function},
            {u"abs[-3]", error_line(u"Fonction non définie : abs"_s), FailureKind::function},
            {u"2ABS[3]", error_line(u"Fonction non définie : 2ABS"_s), FailureKind::function},
            {u"ABS[3]RC[4]", error_line(u"Fonction non définie : 3RC"_s), FailureKind::function},
            // After ABS[1] the text reads 1[2]: a call named 1.
            {u"ABS[1][2]", error_line(u"Fonction non définie : 1"_s), FailureKind::function},
            // The innermost call goes first, then the leftmost.
            {u"Autre[Inconnue[1]]", error_line(u"Fonction non définie : Inconnue"_s),
             FailureKind::function},
            {u"ABS[1]+Un[1]+Deux[2]", error_line(u"Fonction non définie : Un"_s),
             FailureKind::function},
            // An argument's own failure carries no frame of the call.
            {u"ABS[1/0]", error_line(u"division par zéro"_s), FailureKind::division_by_zero},
            {u"ABS[Inconnu]", error_line(u"nom inconnu : Inconnu"_s), FailureKind::unknown_name},
            // A call in the typed formula is expanded there, not inside the call around it.
            {u"FonctionB[ABS[1/0]]", error_line(u"division par zéro"_s),
             FailureKind::division_by_zero},
        });
}

// Nothing between the brackets still counts as one argument, so the argument count is right and
// the failure comes from evaluating an empty expression.
TEST(UserFunctions, EmptyArgumentIsASyntaxFailureWithoutFrame) {
    expect_lines(
        template_definitions(),
        {{u"ABS[]", error_line(u"syntaxe invalide : expression vide"_s), FailureKind::syntax}});
}

TEST(UserFunctions, FramesChainThroughNestedFunctions) {
    // Appel reaches Inverse through its own formula, so both add a frame, the outermost first.
    // With 4 the same path gives 1/4+1 = 1.25.
    const Definitions definitions = template_with({
        {u"Inverse"_s, {{u"x"_s}, u"1/x"_s}},
        {u"Appel"_s, {{u"y"_s}, u"Inverse[y]+1"_s}},
        {u"Racine"_s, {{u"z"_s}, u"RC[z]"_s}},
        {u"Cadre"_s, {{u"x"_s}, u"ABS[1/x]"_s}},
    });
    expect_lines(
        definitions,
        {
            {u"Appel[0]",
             error_line(
                 u"Erreur dans la fonction Appel: Erreur dans la fonction Inverse: division par zéro"_s),
             FailureKind::division_by_zero},
            {u"Racine[-1]",
             error_line(
                 u"Erreur dans la fonction Racine: Erreur dans la fonction RC: racine carrée d'un nombre négatif"_s),
             FailureKind::domain},
            // The argument of ABS fails: no frame of ABS, the frame of Cadre.
            {u"Cadre[0]", error_line(u"Erreur dans la fonction Cadre: division par zéro"_s),
             FailureKind::division_by_zero},
            {u"Appel[4]", u"Résultat : 1.25"_s},
        });
}

// Parameters are replaced as whole words, before the percent rewrite and the variables.
TEST(UserFunctions, ParametersAreReplacedAsWholeWords) {
    // Arguments go to parameters by position, not by the order in the formula: Ordre[1;5] sets b
    // to 1 and a to 5, so a-b is 4. When a name is repeated the last argument wins, so Deux[1;2]
    // computes 2*10. Part[100;20] becomes 100*20%, then 100*0.2. Reste[7] becomes 7%2, whose 7% is
    // read as a percentage, leaving 0.072. In Collé the x touches a digit, so it is not a word of
    // its own and stays.
    Definitions definitions = template_with({
        {u"Part"_s, {{u"Base"_s, u"Taux"_s}, u"Base*Taux%"_s}},
        {u"Reste"_s, {{u"x"_s}, u"x%2"_s}},
        {u"Deux"_s, {{u"x"_s, u"x"_s}, u"x*10"_s}},
        {u"Collé"_s, {{u"x"_s}, u"2x"_s}},
        {u"Mot"_s, {{u"x"_s}, u"x+xy"_s}},
        {u"Accent"_s, {{u"Ré"_s}, u"Rému+Ré"_s}},
        {u"Virgule"_s, {{u"x,y"_s}, u"x,y*2"_s}},
        {u"Ordre"_s, {{u"b"_s, u"a"_s}, u"a-b"_s}},
        {u"Expo"_s, {{u"x"_s, u"e"_s}, u"x+e"_s}},
        {u"Montant𝑥"_s, {{u"𝑥"_s}, u"𝑥*2+𝑥"_s}},
    });
    // These names begin with the parameters Ré and x. Whole-word replacement leaves them for the
    // variables: Accent[1] becomes 100+1 and Mot[1] becomes 1+1000.
    definitions.variables.push_back({u"Rému"_s, u"100"_s});
    definitions.variables.push_back({u"xy"_s, u"1000"_s});
    expect_lines(
        definitions,
        {
            {u"Part[100;20]", u"Résultat : 20.0"_s},
            {u"Reste[7]", u"Résultat : 0.072"_s},
            {u"Deux[1;2]", u"Résultat : 20"_s},
            {u"Collé[3]",
             error_line(
                 u"Erreur dans la fonction Collé: syntaxe invalide : « x » inattendu à la position 1"_s),
             FailureKind::syntax},
            {u"Mot[1]", u"Résultat : 1001"_s},
            {u"Accent[1]", u"Résultat : 101"_s},
            {u"Virgule[3]", u"Résultat : 6"_s},
            {u"Ordre[1;5]", u"Résultat : 4"_s},
            // The e of the first argument's 1e-05 touches a digit: only the second e is one.
            {u"Expo[0.00001;2]", u"Résultat : 2.00001"_s},
            {u"Montant𝑥[3]", u"Résultat : 9"_s},
        });
}

TEST(UserFunctions, NamesOfAnyScript) {
    // A name may end in a character of two UTF-16 units or in a digit of another script, and the
    // search back from the bracket must keep it whole. 平方[3]-F٣[1] is then 9-3 = 6.
    const Definitions definitions = template_with({
        {u"Réduc_été"_s, {{u"montant"_s}, u"montant/2"_s}},
        {u"Prix𝑥"_s, {{u"n"_s}, u"n+1"_s}},
        {u"平方"_s, {{u"值"_s}, u"值**2"_s}},
        {u"F٣"_s, {{u"x"_s}, u"x*3"_s}},
    });
    expect_lines(definitions, {
                                  {u"2+Réduc_été[10]", u"Résultat : 7.0"_s},
                                  {u"(Prix𝑥[1])", u"Résultat : 2"_s},
                                  {u"平方[3]-F٣[1]", u"Résultat : 6"_s},
                                  {u"𝑥Prix𝑥[1]", error_line(u"Fonction non définie : 𝑥Prix𝑥"_s),
                                   FailureKind::function},
                              });
}

// Variables are replaced inside every formula, the built-ins included: a variable named a
// turns the abs of ABS into 1bs.
TEST(UserFunctions, VariableNameInsideABuiltInFormula) {
    Definitions definitions = template_definitions();
    // Variables, unlike parameters, are replaced inside longer words. Positions in the message
    // count from 0, so in 1bs the faulty « bs » stands at 1.
    definitions.variables.push_back({u"a"_s, u"1"_s});
    expect_lines(
        definitions,
        {{u"ABS[-3]",
          error_line(
              u"Erreur dans la fonction ABS: syntaxe invalide : « bs » inattendu à la position 1"_s),
          FailureKind::syntax}});
}

// A short variable name breaks the call's name before calls are expanded.
TEST(UserFunctions, ShortVariableNameInsideACallName) {
    Definitions definitions = template_definitions();
    // Both capital C's of Calcul_TTC are replaced, which yields the name 5alcul_TT5 in the
    // message.
    definitions.variables.push_back({u"C"_s, u"5"_s});
    expect_lines(definitions,
                 {{u"Calcul_TTC[100;0.2]", error_line(u"Fonction non définie : 5alcul_TT5"_s),
                   FailureKind::function}});
}

// Used on failure messages to count their frames. The cast brings Qt's wider count down to int for
// the comparison with the depth bound.
int count_of(const QString& text, const QString& piece) {
    return static_cast<int>(text.count(piece));
}

TEST(FunctionBounds, SelfRecursionIsCutAtTheDepthBound) {
    // The formula calls F with its own argument unchanged, so nothing but the depth bound can end
    // it.
    const Definitions definitions = template_with({{u"F"_s, {{u"x"_s}, u"F[x]"_s}}});
    const EvaluationOutcome outcome = run(u"F[1]", definitions);
    EXPECT_EQ(outcome.failure_kind, FailureKind::recursion);
    EXPECT_TRUE(outcome.result_line.startsWith(error_line(u"Erreur dans la fonction F: "_s)));
    EXPECT_TRUE(outcome.result_line.endsWith(
        u"appels de fonctions imbriqués trop profonds dans F (plus de 100 niveaux)"_s));
    // One frame for each level that was entered. The refused call adds none of its own, so the
    // count equals the bound exactly.
    EXPECT_EQ(count_of(outcome.result_line, u"Erreur dans la fonction F: "_s), max_function_depth);
}

// Two calls per level could branch without end in G. The first failure has to stop the evaluation,
// otherwise the second call of each level would be tried as well.
TEST(FunctionBounds, MutualAndBranchingRecursionEnd) {
    const Definitions definitions = template_with({
        {u"Pair"_s, {{u"x"_s}, u"Impair[x]"_s}},
        {u"Impair"_s, {{u"x"_s}, u"Pair[x]+1"_s}},
        {u"G"_s, {{u"x"_s}, u"G[x]+G[x]"_s}},
    });
    for (const char16_t* formula : {u"Pair[1]", u"G[1]"}) {
        SCOPED_TRACE(shown(formula));
        const EvaluationOutcome outcome = run(formula, definitions);
        EXPECT_EQ(outcome.failure_kind, FailureKind::recursion);
        // The piece leaves out the function's name because the frames alternate between Pair and
        // Impair.
        EXPECT_EQ(count_of(outcome.result_line, u"Erreur dans la fonction "_s), max_function_depth)
            << shown(outcome.result_line.left(200));
    }
}

// Functions L0 to Ln, each calling the next: depth n + 1.
Definitions chain_of(int length) {
    // The length is the number of functions and must be at least 1. The last one returns its
    // argument and the others add 1, so L0[0] gives length - 1.
    Definitions definitions = template_definitions();
    for (int level = 0; level + 1 < length; ++level)
        definitions.functions[u"L"_s + QString::number(level)] = {
            {u"x"_s}, u"L"_s + QString::number(level + 1) + u"[x]+1"_s};
    definitions.functions[u"L"_s + QString::number(length - 1)] = {{u"x"_s}, u"x"_s};
    return definitions;
}

TEST(FunctionBounds, DepthBoundIsExact) {
    // With 100 functions, L0 to L99, the deepest call is still allowed and the result is 99. One
    // more function makes L100 the refused call, and the message names it.
    EXPECT_EQ(run(u"L0[0]", chain_of(max_function_depth)).result_line,
              u"Résultat : "_s + QString::number(max_function_depth - 1));
    const EvaluationOutcome deeper = run(u"L0[0]", chain_of(max_function_depth + 1));
    EXPECT_EQ(deeper.failure_kind, FailureKind::recursion);
    EXPECT_TRUE(deeper.result_line.endsWith(
        u"appels de fonctions imbriqués trop profonds dans L100 (plus de 100 niveaux)"_s))
        << shown(deeper.result_line.right(120));
}

// W0 to W20, each calling the next twice: 2^21 calls, far more than allowed, none deep.
TEST(FunctionBounds, CallCountIsBounded) {
    Definitions definitions = template_definitions();
    for (int level = 0; level < 20; ++level) {
        const QString next = u"W"_s + QString::number(level + 1) + u"[x]"_s;
        definitions.functions[u"W"_s + QString::number(level)] = {{u"x"_s}, next + u"+"_s + next};
    }
    definitions.functions[u"W20"_s] = {{u"x"_s}, u"x"_s};
    // W10 doubles ten times, which gives 2^10 = 1024 from 2^11 - 1 = 2047 calls, well inside the
    // bound.
    EXPECT_EQ(run(u"W10[1]", definitions).result_line, u"Résultat : 1024"_s);

    // The full tree from W0 is only 21 levels deep, so the depth bound cannot be what stops it.
    const EvaluationOutcome outcome = run(u"W0[1]", definitions);
    EXPECT_EQ(outcome.failure_kind, FailureKind::recursion);
    EXPECT_TRUE(outcome.result_line.endsWith(
        u"trop d'appels de fonctions (plus de 100000 pour un calcul)"_s))
        << shown(outcome.result_line.right(120));
}

// Long formulas called many times stop on the work bound before the call bound.
TEST(FunctionBounds, FormulaWorkIsBounded) {
    Definitions definitions = template_definitions();
    // The product is zero, so the padding changes no value, but its 2000 digits have to be
    // processed again at each call.
    const QString padding = u"+0*("_s + QString(2000, u'1') + u")"_s;
    // V0 to V14 form a doubling tree of 2^15 - 1 = 32,767 calls. That is below the 100,000
    // allowed, so only the work bound can stop the run.
    for (int level = 0; level < 14; ++level) {
        const QString next = u"V"_s + QString::number(level + 1) + u"[x]"_s;
        definitions.functions[u"V"_s + QString::number(level)] = {{u"x"_s},
                                                                  next + u"+"_s + next + padding};
    }
    definitions.functions[u"V14"_s] = {{u"x"_s}, u"x"_s + padding};
    const EvaluationOutcome outcome = run(u"V0[1]", definitions);
    // Running out of work is reported as overflow, while too many or too deep calls are reported
    // as recursion.
    EXPECT_EQ(outcome.failure_kind, FailureKind::overflow);
    EXPECT_TRUE(outcome.result_line.contains(u"limite de travail"_s))
        << shown(outcome.result_line.right(160));
}

// The bounds on calls and on work hold for the whole run: a budget already spent
// elsewhere leaves exactly what it leaves. W10 calls W11 twice, and so on down to W20:
// 2047 calls in all.
TEST(FunctionBounds, CallsAndWorkAreCountedThroughTheRun) {
    Functions functions;
    for (int level = 10; level < 20; ++level) {
        const QString next = u"W"_s + QString::number(level + 1) + u"[x]"_s;
        functions[u"W"_s + QString::number(level)] = {{u"x"_s}, next + u"+"_s + next};
    }
    functions[u"W20"_s] = {{u"x"_s}, u"x"_s};
    functions[u"Court"_s] = {{u"x"_s}, u"x+1"_s};
    // No variables are defined, but evaluate_function still needs a resolved set, even an empty
    // one.
    const Expected<ResolvedVariables> variables = resolve_variables({});
    ASSERT_TRUE(variables.has_value());

    // The work of one call of Court, measured with a fresh budget.
    EvaluationBudget fresh;
    ASSERT_TRUE(evaluate_function(u"Court", {u"1"_s}, functions, *variables, fresh).has_value());
    // Measured rather than written as a number, so the rows below stay exact if the cost of a call
    // changes.
    const long long court_work = fresh.work;
    ASSERT_GT(court_work, 0);

    struct Row {
        const char16_t* label;
        const char16_t* function;
        // The budget as the call finds it. The designated initializers set one counter and leave
        // the others at their defaults.
        EvaluationBudget budget;
        QString outcome;  // canonical text of the value, or the start of the failure message
        // Compared only when the evaluation fails; the rows that succeed leave it at its default.
        FailureKind kind = FailureKind::overflow;
    };
    // The rows come in pairs on either side of a limit. Starting at the maximum less 2047 leaves
    // room for exactly the calls W10 makes; starting one higher refuses the last of them. The work
    // rows do the same with the cost of one call of Court.
    const Row rows[] = {
        {u"calls just left",
         u"W10",
         {.function_evaluations = max_function_evaluations - 2047},
         u"1024"_s},
        {u"one call short",
         u"W10",
         {.function_evaluations = max_function_evaluations - 2046},
         u"trop d'appels de fonctions (plus de 100000 pour un calcul)"_s,
         FailureKind::recursion},
        {u"work just left", u"Court", {.work = max_evaluation_work - court_work}, u"2"_s},
        {u"one unit short",
         u"Court",
         {.work = max_evaluation_work - court_work + 1},
         u"dépassement de capacité : calcul trop long"_s},
    };
    // Each row is copied because evaluation changes the budget, and the table is const.
    for (Row row : rows) {
        SCOPED_TRACE(shown(row.label));
        Expected<Number> value =
            evaluate_function(row.function, {u"1"_s}, functions, *variables, row.budget);
        if (value) {
            EXPECT_EQ(canonical_text(*value), row.outcome);
        } else {
            // Frames may stand before the expected text, so it is searched for within the message.
            EXPECT_TRUE(value.error().message.endsWith(row.outcome) ||
                        value.error().message.contains(row.outcome))
                << shown(value.error().message.right(160));
            EXPECT_EQ(value.error().kind, row.kind);
        }
        // Depth must be back at 0 after a failure as well as after a success; otherwise a budget
        // used again would start with levels already taken.
        EXPECT_EQ(row.budget.depth, 0);
    }
}

// 101 copies of a whole number of 100,000 digits: past the working text size before the
// formula is built.
TEST(FunctionBounds, ParametersRefuseToGrowPastTheWorkingTextSize) {
    // 10**99999 has 100,000 digits, so 101 copies and 100 plus signs make 10,100,100 characters,
    // past the 10,000,000 allowed. The expected line has no frame of Copie, because its formula is
    // refused before it is evaluated.
    const Definitions definitions = template_with({
        {u"Grand"_s, {{u"x"_s}, u"10**99999"_s}},
        {u"Copie"_s, {{u"x"_s}, u"x"_s + u"+x"_s.repeated(100)}},
    });
    expect_lines(
        definitions,
        {{u"Copie[Grand[1]]",
          error_line(u"formule trop longue après remplacement (plus de 10000000 caractères)"_s),
          FailureKind::overflow}});
}

// The expansion itself, without the pipeline around it.
TEST(ResolveNestedFunctions, LeavesTextsWithoutCallsAlone) {
    const Definitions definitions = template_definitions();
    const Expected<ResolvedVariables> variables = resolve_variables({});
    ASSERT_TRUE(variables.has_value());
    const QString letters(1'000'000, u'é');
    const QString digits(1'000'000, u'7');
    // Brackets without a word directly before them are no call, and neither is a name whose
    // bracket is never closed. The stray "]" in front of ABS[-2] must not keep that call from
    // being expanded.
    for (const QString& text :
         {u"([1])+ABS[-2]"_s, u"F[[1]]"_s, u"]ABS[-2]"_s, u"[]"_s, letters + u"]"_s,
          u"["_s + digits + u"]"_s, letters + u"["_s + digits}) {
        SCOPED_TRACE(shown(text.left(40)));
        // A fresh budget for each text, so the work of one does not count against the next.
        EvaluationBudget budget;
        Expected<QString> expanded =
            resolve_nested_functions(text, definitions.functions, *variables, budget);
        ASSERT_TRUE(expanded.has_value()) << shown(expanded.error().message);
        QString expected = text;
        // ABS[-2] is the one real call in these texts. Where it is absent, the replacement does
        // nothing and the text must come back unchanged.
        expected.replace(u"ABS[-2]"_s, u"2"_s);
        EXPECT_EQ(*expanded, expected);
    }
}

TEST(ResolveNestedFunctions, ALongRunOfLettersBeforeACallIsItsName) {
    const Definitions definitions = template_definitions();
    const Expected<ResolvedVariables> variables = resolve_variables({});
    ASSERT_TRUE(variables.has_value());
    EvaluationBudget budget;
    // The run ends in ABS, a function that exists. The name must still be taken whole, back to the
    // plus sign, and not matched by its ending.
    const QString name = QString(1'000'000, u'a') + u"ABS"_s;
    Expected<QString> expanded = resolve_nested_functions(
        u"1+"_s + name + u"[-2]"_s, definitions.functions, *variables, budget);
    ASSERT_FALSE(expanded.has_value());
    // The message comes straight from the expansion, so it lacks the "Erreur : " prefix of a
    // result line.
    EXPECT_EQ(expanded.error().message, u"Fonction non définie : "_s + name);
}

// Calls side by side in a long text: each is expanded once, in a single pass.
TEST(ResolveNestedFunctions, ManyCallsInALongText) {
    const Definitions definitions = template_definitions();
    const Expected<ResolvedVariables> variables = resolve_variables({});
    ASSERT_TRUE(variables.has_value());
    QString calls;
    // Eight characters a call make a text of 160,000. Searching it again from the start after each
    // replacement would multiply the scanning by the number of calls.
    for (int i = 0; i < 20'000; ++i) calls.append(u"+ABS[-1]");
    EvaluationBudget budget;
    Expected<QString> expanded =
        resolve_nested_functions(calls, definitions.functions, *variables, budget);
    ASSERT_TRUE(expanded.has_value());
    EXPECT_EQ(*expanded, QString(u"+1"_s).repeated(20'000));
    // One evaluation per call: an expanded result is not evaluated a second time.
    EXPECT_EQ(budget.function_evaluations, 20'000);
}

TEST(EvaluateFunction, EmptyParameterNameStandsNowhere) {
    Functions functions;
    functions[u"F"_s] = {{u""_s}, u"1+2"_s};
    const Expected<ResolvedVariables> variables = resolve_variables({});
    ASSERT_TRUE(variables.has_value());
    EvaluationBudget budget;
    // The argument is still needed to match the parameter count, but the formula has no place for
    // it: 1+2 stays as written and gives 3.
    Expected<Number> value = evaluate_function(u"F", {u"5"_s}, functions, *variables, budget);
    ASSERT_TRUE(value.has_value()) << shown(value.error().message);
    EXPECT_EQ(canonical_text(*value), u"3"_s);
}

}  // namespace
}  // namespace velmora
