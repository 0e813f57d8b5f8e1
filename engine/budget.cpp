/*
 * Adds work to the running total of an evaluation and fails once it passes the limit, with a
 * message naming the kind of work that was being charged at that moment.
 */
#include "engine/budget.h"

#include "engine/messages.h"

namespace velmora {
namespace {

QString work_kind_text(WorkKind kind) {
    switch (kind) {
        case WorkKind::variables:
            return messages::work_of_variables;
        case WorkKind::substitution:
            return messages::work_of_substitution;
        case WorkKind::parameters:
            return messages::work_of_parameters;
        case WorkKind::calls:
            return messages::work_of_calls;
        case WorkKind::arguments:
            return messages::work_of_arguments;
        case WorkKind::evaluation:
            return messages::work_of_evaluation;
        // Leaves the switch for the final return, so the function returns a text on each path
        // without a default case.
        case WorkKind::whole_numbers:
            break;
    }
    return messages::work_of_whole_numbers;
}

}  // namespace

Expected<void> spend_work(EvaluationBudget& budget, long long units, WorkKind kind) {
    budget.work += units;
    // Reaching the limit exactly still succeeds.
    if (budget.work > max_evaluation_work)
        return fail(FailureKind::overflow, messages::work_too_long(work_kind_text(kind)));
    return {};
}

}  // namespace velmora
