#include "engine/pipeline.h"

#include "tests/engine/hand_definitions.h"
#include "tests/shown.h"

#include <gtest/gtest.h>

#include <optional>

namespace velmora {
namespace {

using test_support::shown;

// How each evaluation read its formula: the text it computed, or nothing when it stopped
// before computing; each evaluation forgets the reading of the one before.
TEST(PipelineReading, WorkingTextOfTheLastEvaluation) {
    struct Row {
        const char16_t* formula;
        const char16_t* working_text;  // nullptr: none
    };
    const Row rows[] = {
        {u"100+20%", u"100+0.2"},
        {u"100*(1+20%)", u"100*(1+0.2)"},
        {u" 1,5*2^3\\2 \n", u"1.5*2**3%2"},
        {u"100*(1+TxTVA_TN)", u"100*(1+0.2)"},
        {u"Calcul_TTC[100;TxTVA_TN]+1", u"120.0+1"},
        {u"1/0", u"1/0"},         // a division by zero of the final computation
        {u"2+", u"2+"},           // a syntax failure of the final computation
        {u"10^400", u"10**400"},  // a failure of the display text
        {u"(1+2", nullptr},       // stopped by the checks
        {u"ABS[1", nullptr},
        {u"50%5", nullptr},
        {u"", nullptr},
        {u"x+1", u"x+1"},        // an unknown name, refused by the final computation
        {u"ABS[1/0]", nullptr},  // stopped while computing a call
    };
    const WorkingFiles files = test_support::files_loading(test_support::template_definitions());
    EngineState state;
    for (const Row& row : rows) {
        SCOPED_TRACE(shown(row.formula));
        evaluate_expression(row.formula, {}, state, files);
        if (row.working_text) {
            EXPECT_EQ(state.working_text, QString::fromUtf16(row.working_text));
        } else {
            EXPECT_EQ(state.working_text, std::nullopt);
        }
    }
}

// A number followed by "%" is that number divided by 100, wherever it stands: what the README
// tells users, who argue about it on every calculator.
TEST(PipelineReading, PercentagesAreHundredths) {
    const Definitions definitions = test_support::template_definitions();
    const struct {
        const char16_t* formula;
        const char16_t* result_line;
    } rows[] = {
        {u"100+20%", u"Résultat : 100.2"},
        {u"100*(1+20%)", u"Résultat : 120.0"},
        {u"Calcul_TTC[100;20%]", u"Résultat : 120.0"},
        {u"50%*80", u"Résultat : 40.0"},
        {u"7 % 2", u"Résultat : 1"},
        {u"7\\2", u"Résultat : 1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(shown(row.formula));
        EXPECT_EQ(test_support::run(row.formula, definitions).result_line,
                  QString::fromUtf16(row.result_line));
    }
}

}  // namespace
}  // namespace velmora
