/*
 * Checks whole evaluations on definitions that come from real files, from the bytes in the folder
 * to the outcome shown to the user. The tests write their files, then hand rows of formula and
 * expected outcome to expect_outcomes, which calls evaluate on each; the recursion test calls
 * evaluate itself. Each evaluation starts from a new EngineState, so a file rewritten in the
 * middle of a test applies from the next row.
 */
#include "engine/budget.h"
#include "engine/messages.h"
#include "engine/pipeline.h"
#include "files/definitions_file.h"
#include "files/definitions_template.h"
#include "files/memory_file.h"
#include "files/working_files_in.h"
#include "tests/expected_outcomes.h"
#include "working_directory.h"

#include <initializer_list>

using namespace Qt::StringLiterals;

namespace velmora {
namespace {

using test_support::late_failure_outcome;
using test_support::success_outcome;

// Variables and functions read from real VARIABLES.TXT and MEMOIRE.TXT files.
class DefinitionsPipeline : public WorkingDirectory {
  protected:
    struct Row {
        const char16_t* formula;
        EvaluationOutcome outcome;
    };

    // Without defaults the figures come out in full, so rounding cannot hide a wrong value: the
    // RSP_FS row gives 39.702233250620345, against 39.7 with the default display.
    EvaluationOutcome evaluate(QStringView formula, bool defaults = false) {
        EvaluationOptions options;
        if (!defaults)
            options.display = {.use_two_decimals = false, .use_thousand_separator = false};
        options.logging = false;
        EngineState state;
        return evaluate_expression(formula, options, state, working_files_in(directory()));
    }

    void expect_outcomes(std::initializer_list<Row> rows, bool defaults = false) {
        for (const Row& row : rows) {
            SCOPED_TRACE(QString::fromUtf16(row.formula).toStdString());
            EXPECT_EQ(evaluate(row.formula, defaults), row.outcome);
        }
    }

    static EvaluationOutcome result(const QString& text) { return success_outcome(text); }
    // Being a late failure, it also expects the memo buttons disabled and the insert button
    // refreshed, not just the message.
    static EvaluationOutcome error(const QString& message, FailureKind kind) {
        return late_failure_outcome(message, kind);
    }
};

TEST_F(DefinitionsPipeline, TemplateFileAndBuiltIns) {
    ASSERT_TRUE(write_definitions_template(directory()).has_value());
    // FonctionB[3] goes through FonctionA: 3**2 is 9, plus 10 is 19. FonctionA[-3] is -9 and not
    // 9, the power being taken before the sign. Names are matched by case, and digits touching a
    // name belong to it: in ABS[3]RC[4] the first call leaves its 3 against RC, hence the unknown
    // 3RC.
    expect_outcomes({
        {u"TxTVA_TN", result(u"0.2"_s)},
        {u"TxTVA_TR", result(u"0.1"_s)},
        {u"FonctionB[3]", result(u"19"_s)},
        {u"FonctionA[-3]", result(u"-9"_s)},
        {u"Calcul_TTC[100;TxTVA_TN]", result(u"120.0"_s)},
        {u"Calcul_TTC[100;20%]", result(u"120.0"_s)},
        {u"ABS[RC[16]-10]", result(u"6.0"_s)},
        {u"RSP_FS[1000;2;100;10;100;0.2;0.25]", result(u"39.702233250620345"_s)},
        {u"ABS[\n-1\n]", result(u"1"_s)},
        {u"RC[-4]",
         error(messages::in_function(u"RC") + messages::sqrt_of_negative, FailureKind::domain)},
        {u"ABS[1;2]", error(messages::wrong_argument_count(u"ABS"), FailureKind::function)},
        {u"Inconnue[1]", error(messages::undefined_function(u"Inconnue"), FailureKind::function)},
        {u"abs[-3]", error(messages::undefined_function(u"abs"), FailureKind::function)},
        {u"2ABS[3]", error(messages::undefined_function(u"2ABS"), FailureKind::function)},
        {u"ABS[3]RC[4]", error(messages::undefined_function(u"3RC"), FailureKind::function)},
    });
    expect_outcomes({{u"FonctionB[3]", result(u"19.0"_s)},
                     {u"RSP_FS[1000;2;100;10;100;0.2;0.25]", result(u"39.7"_s)}},
                    true);
}

TEST_F(DefinitionsPipeline, VariablesAsTheFileWritesThem) {
    // Premier is defined again below Second but keeps its first place, so Second sees 5 and gives
    // 10. ABS[3] is 3*2, the file's definition replacing the built-in.
    write(definitions_file_name,
          "Taux = 5,5%\n"
          "Premier=1\n"
          "Second=Premier*2\n"
          "Premier=5\n"
          "Remise[p]=p*0,9\n"
          "ABS[x]=x*2\n"
          "Été=3\n"
          "Double_é[Rému]=Rému*2\n");
    expect_outcomes({
        {u"Taux", result(u"0.055"_s)},
        {u"Second", result(u"10"_s)},
        {u"Remise[100]", result(u"90.0"_s)},
        {u"ABS[3]", result(u"6"_s)},
        {u"Double_é[Été]", result(u"6"_s)},
    });
}

TEST_F(DefinitionsPipeline, VariableDefinedBelowItsUseBreaksEveryEvaluation) {
    // Variables are worked out from top to bottom, whether the formula uses them or not, so 1+1
    // fails because Prix needs a Base not yet known.
    write(definitions_file_name, "Prix=Base*2\nBase=100\n");
    expect_outcomes(
        {{u"1+1", error(messages::in_variable(u"Prix") + messages::unknown_name(u"Base"),
                        FailureKind::unknown_name)}});
}

TEST_F(DefinitionsPipeline, MemorySlotsAsVariables) {
    write(definitions_file_name, "RM1=5\nY=RM1*2\n");
    write(memory_file_name, "7\n\n2+3\n");
    // RM3 is worked out to 5 before the formula uses it, so RM3*2 is 10; pasting its text would
    // give 2+3*2, which is 8.
    expect_outcomes({
        {u"RM1", result(u"7"_s)},
        {u"Y", result(u"14"_s)},
        {u"RM3*2", result(u"10"_s)},
    });

    write(memory_file_name, "\nabc\n");
    expect_outcomes({{u"1+1", error(messages::in_variable(u"RM2") + messages::unknown_name(u"abc"),
                                    FailureKind::unknown_name)}});
}

TEST_F(DefinitionsPipeline, RecursiveFunctionsInTheFileAreCut) {
    write(definitions_file_name,
          "F[x]=F[x]\n"
          "Pair[x]=Impair[x]\n"
          "Impair[x]=Pair[x]+1\n");
    for (const char16_t* formula : {u"F[1]", u"Pair[2]"}) {
        SCOPED_TRACE(QString::fromUtf16(formula).toStdString());
        const EvaluationOutcome outcome = evaluate(formula);
        EXPECT_EQ(outcome.failure_kind, FailureKind::recursion);
        // Each nested call adds its prefix to the message, so counting the prefixes gives the
        // depth reached. Pair and Impair share one limit, as their calls alternate and the total
        // is still max_function_depth.
        EXPECT_EQ(outcome.result_line.count(u"Erreur dans la fonction "_s), max_function_depth);
    }
}

}  // namespace
}  // namespace velmora
