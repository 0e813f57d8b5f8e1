/*
 * Checks what evaluate_expression leaves behind besides its outcome: the two results kept in
 * EngineState and the lines sent to the log. RecordingFiles stands in for the working files, keeps
 * log lines in memory and returns a chosen failure on request. Several tests evaluate twice on one
 * state, first to store a known result, then to see which of its fields a failure leaves alone.
 */
#include "engine/pipeline.h"

#include "engine/number_text.h"
#include "tests/expected_outcomes.h"
#include "tests/shown.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora {
namespace {

using test_support::division_outcome;
using test_support::empty_formula_outcome;
using test_support::late_failure_outcome;
using test_support::success_outcome;

// Both display options are off and logging is on, the last flag being the one that
// LoggingOffWritesNothing turns off.
constexpr EvaluationOptions plain{{false, false}, true};

// An empty optional gives "-" and a number without canonical text gives "?", so neither can pass
// for a stored value.
QString text_of(const std::optional<Number>& number) {
    return number ? canonical_text(*number).value_or(QStringLiteral("?")) : QStringLiteral("-");
}

// Working files that record the log and can be told to fail.
struct RecordingFiles {
    std::vector<QString> log;
    // When set, this is returned in place of the definitions.
    std::optional<Failure> definitions_failure;
    std::optional<Failure> log_failure;

    // The callbacks capture this object by pointer, so it must outlive the returned WorkingFiles
    // and stay where it is. They read the failure fields when called, not when files() runs.
    WorkingFiles files() {
        return {
            .load_definitions = [this]() -> Expected<SharedDefinitions> {
                if (definitions_failure) return std::unexpected(*definitions_failure);
                return no_working_files().load_definitions();
            },
            .append_log = [this](QStringView formula, const Number& value) -> Expected<void> {
                // Returning before the push leaves the log empty when the write is told to fail.
                if (log_failure) return std::unexpected(*log_failure);
                log.push_back(formula.toString() + QStringLiteral(" = ") +
                              canonical_text(value).value());
                return {};
            },
        };
    }
};

TEST(Pipeline, EmptyFormulaStopsBeforeEverything) {
    EngineState state;
    // The last blank holds a no-break space, which must be trimmed like ordinary spaces and line
    // ends.
    for (const char16_t* blank : {u"", u"  \n\t ", u"\u00a0\r\n"}) {
        EXPECT_EQ(evaluate_expression(blank, {}, state, no_working_files()),
                  empty_formula_outcome());
    }
}

TEST(Pipeline, SuccessSetsStateEnablesButtonsAndLogsTheTypedFormula) {
    RecordingFiles recording;
    EngineState state;
    EXPECT_EQ(evaluate_expression(u"  1,5*2 \n", plain, state, recording.files()),
              success_outcome(QStringLiteral("3.0")));
    EXPECT_EQ(text_of(state.result_stored), QStringLiteral("3.0"));
    EXPECT_EQ(text_of(state.last_valid_result), QStringLiteral("3.0"));
    // The logged formula is trimmed and its decimal comma has become a point: "  1,5*2 \n" is
    // written as 1.5*2.
    EXPECT_EQ(recording.log, std::vector<QString>{QStringLiteral("1.5*2 = 3.0")});
}

TEST(Pipeline, DisplayFormsOfTwoPlusThree) {
    struct Row {
        DisplaySettings display;
        const char16_t* display_text;
    };
    // The four combinations show that the flags interact: the first alone gives 5.00, but adding
    // the second brings it back to 5.0.
    const Row rows[] = {
        {{true, true}, u"5.0"},
        {{true, false}, u"5.00"},
        {{false, true}, u"5.0"},
        {{false, false}, u"5"},
    };
    for (const Row& row : rows) {
        EngineState state;
        EXPECT_EQ(evaluate_expression(u"2+3", {row.display, false}, state, no_working_files()),
                  success_outcome(QString::fromUtf16(row.display_text)));
    }
}

TEST(Pipeline, LoggingOffWritesNothing) {
    RecordingFiles recording;
    EngineState state;
    evaluate_expression(u"2+3", {{}, false}, state, recording.files());
    // This formula and the next one fail, and a failed evaluation must not add a log line either.
    evaluate_expression(u"1/0", {}, state, recording.files());
    evaluate_expression(u"x", {}, state, recording.files());
    EXPECT_TRUE(recording.log.empty());
}

TEST(Pipeline, FinalDivisionByZeroMarksDenominatorsAndLeavesButtons) {
    EngineState state;
    EXPECT_EQ(evaluate_expression(u"1/0", {}, state, no_working_files()),
              division_outcome({{2, 3}}));
    EXPECT_FALSE(state.result_stored.has_value());
}

TEST(Pipeline, LateFailureDisablesMemoryButtonsAndKeepsState) {
    EngineState state;
    // Stores 7 first, so that the failure below has a previous result it could wrongly overwrite.
    evaluate_expression(u"7", plain, state, no_working_files());
    EXPECT_EQ(evaluate_expression(u"x+1", plain, state, no_working_files()),
              late_failure_outcome(QStringLiteral("nom inconnu : x"), FailureKind::unknown_name));
    EXPECT_EQ(text_of(state.result_stored), QStringLiteral("7"));
    EXPECT_EQ(text_of(state.last_valid_result), QStringLiteral("7"));
}

TEST(Pipeline, DefinitionsFailureIsFramedAndKeepsItsKind) {
    RecordingFiles recording;
    recording.definitions_failure = Failure{FailureKind::definitions, QStringLiteral("fichier")};
    EngineState state;
    // The formula uses no variable, yet the failure still surfaces: definitions are loaded
    // whatever the formula contains.
    EXPECT_EQ(evaluate_expression(u"1+1", {}, state, recording.files()),
              late_failure_outcome(QStringLiteral("fichier"), FailureKind::definitions));
    EXPECT_FALSE(state.result_stored.has_value());
}

TEST(Pipeline, DisplayFailureStoresResultButNotLastValid) {
    EngineState state;
    evaluate_expression(u"2", {}, state, no_working_files());
    // The power is computed exactly as a whole number, but 10^400 is beyond the range of a double
    // (about 1.8e308), so it is the display step that fails.
    EXPECT_EQ(evaluate_expression(u"10^400", {}, state, no_working_files()),
              late_failure_outcome(QStringLiteral("dépassement de capacité : nombre entier trop "
                                                  "grand pour être converti en nombre décimal"),
                                   FailureKind::overflow));
    // The result is stored before it is formatted, while last_valid_result waits until formatting
    // succeeds and so still holds 2.
    ASSERT_TRUE(state.result_stored && state.result_stored->is_whole());
    // A 1 followed by 400 zeros makes 401 digits.
    EXPECT_EQ(text_of(state.result_stored).size(), 401);
    EXPECT_EQ(text_of(state.last_valid_result), QStringLiteral("2"));
}

TEST(Pipeline, LogFailureComesAfterBothResultsAreSet) {
    RecordingFiles recording;
    recording.log_failure = Failure{FailureKind::log, QStringLiteral("journal")};
    EngineState state;
    // The log is written last, so its failure changes the reported outcome but does not undo the
    // two stored results.
    EXPECT_EQ(evaluate_expression(u"2^3", plain, state, recording.files()),
              late_failure_outcome(QStringLiteral("journal"), FailureKind::log));
    EXPECT_EQ(text_of(state.result_stored), QStringLiteral("8"));
    EXPECT_EQ(text_of(state.last_valid_result), QStringLiteral("8"));
}

TEST(Pipeline, VeryLongUnknownNamesAreCut) {
    const QString long_name = QString(100'000, u'a');
    // The cut keeps 100 UTF-16 units and adds an ellipsis.
    const QString shown = QString(100, u'a') + u'…';
    struct Row {
        QString formula;
        QString line;
    };
    const Row rows[] = {
        {long_name, QStringLiteral("Erreur : nom inconnu : ") + shown},
        // The fixed frames quote the name whole.
        {long_name + QStringLiteral("[1]"),
         QStringLiteral("Erreur : Fonction non définie : ") + long_name},
    };
    EngineState state;
    for (const Row& row : rows) {
        EXPECT_EQ(evaluate_expression(row.formula, {}, state, no_working_files()).result_line,
                  row.line);
    }
    // A character outside the Basic Multilingual Plane is never cut in half.
    const QString astral = QString(99, u'b') + QString::fromUcs4(U"\U0001D4B6\U0001D4B6");
    const QString line = evaluate_expression(astral, {}, state, no_working_files()).result_line;
    EXPECT_EQ(line, QStringLiteral("Erreur : nom inconnu : ") + QString(99, u'b') + u'…');
}

}  // namespace
}  // namespace velmora
