#include "engine/pipeline.h"

#include <gtest/gtest.h>

TEST(Pipeline, EmptyFormula) {
    velmora::EngineState state;
    auto outcome = velmora::evaluate_expression(u"  \n ", {}, state, velmora::no_working_files());
    EXPECT_EQ(outcome.result_line, QStringLiteral("Formule non renseignée"));
}
