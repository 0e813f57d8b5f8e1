/*
 * Runs the evaluation pipeline on real working files in a temporary folder. Each test first puts
 * definitions or memory files there, then evaluates formulas with logging on and compares both the
 * outcome and the content of the log.
 */
#include "engine/messages.h"
#include "engine/pipeline.h"
#include "files/definitions_file.h"
#include "files/definitions_template.h"
#include "files/file_messages.h"
#include "files/log_file.h"
#include "files/memory_file.h"
#include "files/working_files_in.h"
#include "tests/expected_outcomes.h"
#include "working_directory.h"

using namespace Qt::StringLiterals;

namespace velmora {
namespace {

using test_support::late_failure_outcome;
using test_support::success_outcome;

class PipelineWithFiles : public WorkingDirectory {
  protected:
    EvaluationOutcome evaluate(QStringView formula) {
        const EvaluationOptions options{
            .display = {.use_two_decimals = false, .use_thousand_separator = false},
            .logging = true};
        return evaluate_expression(formula, options, state, working_files_in(directory()));
    }

    EngineState state;
};

TEST_F(PipelineWithFiles, BrokenDefinitionLineEndsEveryEvaluation) {
    write(definitions_file_name, "A=1\n' commentaire\nB=1=2\n");
    EXPECT_EQ(evaluate(u"1+1"),
              late_failure_outcome(messages::several_equals(definitions_file_name, 3),
                                   FailureKind::definitions));
    EXPECT_FALSE(state.result_stored.has_value());
    // Logging is on, yet the failed evaluation must not even create the log.
    EXPECT_EQ(read(log_file_name), std::nullopt);
}

TEST_F(PipelineWithFiles, SavedSlotIsAVariableAndTheRunIsLogged) {
    ASSERT_EQ(prepare_memory_slots(directory()), MemorySlots{});
    ASSERT_TRUE(write_definitions_template(directory()).has_value());
    ASSERT_TRUE(save_to_memory(directory(), 3, Number(120.0)).has_value());

    EXPECT_EQ(evaluate(u"RM3*2"), success_outcome(u"240.0"_s));
    EXPECT_EQ(evaluate(u"Calcul_TTC[100;TxTVA_TN]"), success_outcome(u"120.0"_s));
    // The log keeps the order of the evaluations and writes a decimal comma where the outcome has
    // a point: 240,0 for 240.0.
    EXPECT_EQ(read(log_file_name), as_written("RM3*2 = 240,0\nCalcul_TTC[100;TxTVA_TN] = 120,0\n"));
}

}  // namespace
}  // namespace velmora
