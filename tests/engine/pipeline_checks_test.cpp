/*
 * Runs formulas through evaluate_expression and compares the whole outcome with the one a table
 * row expects. The small builders pair a formula with its expected text or marks, and
 * expect_outcome names the formula when the two differ. The first table runs on no_working_files;
 * the second swaps in definitions holding two variables, which shifts the marks.
 */
#include "engine/evaluator.h"
#include "engine/pipeline.h"
#include "tests/expected_outcomes.h"
#include "tests/shown.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace velmora {
namespace {

using test_support::bracket_outcome;
using test_support::division_outcome;
using test_support::late_failure_outcome;
using test_support::parentheses_outcome;
using test_support::percent_outcome;
using test_support::shown;
using test_support::success_outcome;

// One formula and everything its run must ask of the window.
struct Row {
    const char16_t* formula;
    EvaluationOutcome outcome;
};

Row success(const char16_t* formula, const char16_t* display) {
    return {formula, success_outcome(QString::fromUtf16(display))};
}
Row parentheses(const char16_t* formula, std::vector<ErrorMark> marks) {
    return {formula, parentheses_outcome(std::move(marks))};
}
// The position counts characters from zero, a surrogate pair being one: in U+1F600 followed by
// +ABS[1 the open bracket is at 5, not 6.
Row bracket(const char16_t* formula, const char16_t* position) {
    return {formula, bracket_outcome(QString::fromUtf16(position))};
}
Row percent(const char16_t* formula, const char16_t* pair) {
    return {formula, percent_outcome(QString::fromUtf16(pair))};
}
// An empty list still expects the division failure, only with no denominator marked, as for 1/2/0.
Row division(const char16_t* formula, std::vector<ErrorMark> marks) {
    return {formula, division_outcome(std::move(marks))};
}
// A failure of the final evaluation: the line is the evaluator's own description of the
// working text the rewrites must have produced.
Row evaluator_failure(const char16_t* formula, const char16_t* working_text, FailureKind kind) {
    const Expected<Number> value = evaluate(working_text);
    // A text that computes has no error to read, so the description then says which text should
    // have failed, and the row mismatches with a readable reason.
    const QString description =
        value ? QStringLiteral("(%1 should fail)").arg(working_text) : value.error().message;
    return {formula, late_failure_outcome(description, kind)};
}

void expect_outcome(const Row& row, const EvaluationOutcome& outcome) {
    // The trace lasts until the end of this scope, so it must be declared before the comparison it
    // describes.
    SCOPED_TRACE(shown(row.formula));
    EXPECT_EQ(outcome, row.outcome);
}

constexpr EvaluationOptions canonical_display{{false, false}, false};

// Rows with two faults fix the order of the checks: (ABS[1 and (50%5 report the parenthesis, and
// ABS[50%5 reports the bracket rather than the pair %5.
TEST(PipelineChecks, CheckAndRewriteStagesDecideTheOutcome) {
    // Marks are half-open ranges, and neighbours merge: in "())(" the unmatched characters 2 and 3
    // give {2, 4}. Denominators are matched as text, so 1/0.5+2/0 also marks the 0 that starts
    // 0.5, and 1/00.5 marks both zeros.
    const Row rows[] = {
        success(u"20%", u"0.2"),
        success(u"5.5%", u"0.055"),
        success(u"5,5%", u"0.055"),
        success(u"57%", u"0.57"),
        success(u"0.001%", u"1e-05"),
        success(u"\u0665\u0660%", u"0.5"),          // Arabic-Indic 50
        success(u"\U0001D7D3\U0001D7CE%", u"0.5"),  // bold 50
        success(u"7 % 2", u"1"),
        success(u"7\\2", u"1"),
        success(u"2^10", u"1024"),
        success(u"2^-1", u"0.5"),
        evaluator_failure(u"x2%", u"x0.02", FailureKind::syntax),
        evaluator_failure(u"7% 2", u"0.07 2", FailureKind::syntax),
        evaluator_failure(u"50%%", u"0.5%", FailureKind::syntax),
        evaluator_failure(u"TxTVA_TN%", u"TxTVA_TN%", FailureKind::syntax),
        percent(u"50%5", u"%5"),
        percent(u"x%2", u"%2"),
        percent(u"5%\u0663", u"%\u0663"),
        percent(u"5%\U0001D7CE", u"%\U0001D7CE"),
        division(u"1/0.5+2/0", {{2, 3}, {8, 9}}),
        division(u"1/2/0", {}),
        division(u"(1+2)/0", {}),
        division(u"1//0", {}),
        division(u"7\\0", {}),
        division(u"0^-1", {}),
        division(u"1/00.5+1/0", {{2, 4}, {9, 10}}),
        division(u"  1 / 0 \n", {{4, 5}}),
        division(u"100%+1/0", {{6, 7}}),  // offsets in the working text 1.0+1/0
        parentheses(u"(1+2", {{0, 1}}),
        parentheses(u")1+2(", {{0, 1}, {4, 5}}),
        parentheses(u"())(", {{2, 4}}),
        parentheses(u")))1", {{0, 3}}),
        parentheses(u")(", {{0, 2}}),
        parentheses(u"((1)+(", {{0, 1}, {5, 6}}),
        parentheses(u")x)(()", {{0, 1}, {2, 4}}),
        parentheses(u"(ABS[1", {{0, 1}}),
        parentheses(u"  (1+2", {{0, 1}}),  // offsets count characters of the trimmed formula
        parentheses(u"\U0001F600+(1", {{2, 3}}),
        parentheses(u"(50%5", {{0, 1}}),
        bracket(u"F[G[1]", u"1"),
        bracket(u"F[1]]", u"4"),
        bracket(u"ABS[1", u"3"),
        bracket(u"ABS[1]]", u"6"),
        bracket(u"]1", u"0"),
        bracket(u"\U0001F600+ABS[1", u"5"),
        bracket(u"ABS[50%5", u"3"),
    };
    for (const Row& row : rows) {
        // A new state for this row keeps a result stored by an earlier one from influencing it.
        EngineState state;
        expect_outcome(
            row, evaluate_expression(row.formula, canonical_display, state, no_working_files()));
    }
}

// Zero denominators are searched in the working text, after the variables are replaced, so
// the marks may fall on other characters of the typed formula.
TEST(PipelineChecks, DivisionMarksCountCharactersOfTheWorkingText) {
    const WorkingFiles with_variables{
        .load_definitions =
            [] {
                // The definitions are copied before they are edited, so those handed out by
                // no_working_files stay unchanged. The copy is complete before the temporary
                // result it reads from is destroyed.
                auto definitions =
                    std::make_shared<Definitions>(*no_working_files().load_definitions().value());
                // The assignment replaces the whole variable list. Taux is written as a percentage
                // and reaches the formula as 0.2.
                definitions->variables = {{QStringLiteral("Rien"), QStringLiteral("0")},
                                          {QStringLiteral("Taux"), QStringLiteral("20%")}};
                return Expected<SharedDefinitions>(std::move(definitions));
            },
        .append_log = no_working_files().append_log,
    };
    // In Rien+1/Rien the typed denominator starts at 7, but the mark is {4, 5}, where the typed
    // formula has its plus sign. The last row computes 0.2*0.5, so a variable and a typed
    // percentage work together.
    const Row rows[] = {
        division(u"Rien+1/Rien", {{4, 5}}),  // working text 0+1/0
        division(u"Taux/Rien", {{4, 5}}),    // working text 0.2/0: "2/0" is the match
        success(u"Taux*50%", u"0.1"),
    };
    for (const Row& row : rows) {
        EngineState state;
        expect_outcome(row,
                       evaluate_expression(row.formula, canonical_display, state, with_variables));
    }
}

}  // namespace
}  // namespace velmora
