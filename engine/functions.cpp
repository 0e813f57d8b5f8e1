#include "engine/functions.h"

#include "engine/characters.h"
#include "engine/evaluator.h"
#include "engine/formula_language.h"
#include "engine/messages.h"
#include "engine/number_text.h"
#include "engine/patterns.h"
#include "engine/substitution.h"

#include <QSet>

#include <vector>

namespace velmora {
namespace {

struct CallContext {
    const Functions& functions;
    const ResolvedVariables& variables;
    EvaluationBudget& budget;
};

Expected<QString> expand_calls(QStringView text, CallContext& context);

// An occurrence of a parameter at [start, end) counts when no word character touches it.
bool stands_alone(QStringView text, qsizetype start, qsizetype end) {
    if (start > 0 && patterns::is_word_character(code_point_before(text, start))) return false;
    return end >= text.size() || !patterns::is_word_character(code_point_at(text, end));
}

// Every occurrence of `name` that stands alone becomes `argument`. The size of the result
// is known before it is built, so a huge growth is refused without being allocated.
Expected<QString> replace_parameter(const QString& text, QStringView name, QStringView argument,
                                    EvaluationBudget& budget) {
    if (auto spent = spend_work(budget, text.size(), WorkKind::parameters); !spent)
        return std::unexpected(spent.error());
    std::vector<qsizetype> starts;
    for (qsizetype at = text.indexOf(name); at >= 0;) {
        if (stands_alone(text, at, at + name.size())) {
            starts.push_back(at);
            at = text.indexOf(name, at + name.size());
        } else {
            at = text.indexOf(name, at + 1);
        }
    }
    if (starts.empty()) return text;
    const long long size =
        text.size() + static_cast<long long>(starts.size()) * (argument.size() - name.size());
    if (size > max_working_text_size)
        return fail(FailureKind::overflow, messages::text_too_long(max_working_text_size));
    if (auto spent = spend_work(budget, size, WorkKind::parameters); !spent)
        return std::unexpected(spent.error());
    QString result;
    result.reserve(static_cast<qsizetype>(size));
    qsizetype done = 0;
    for (qsizetype at : starts) {
        result.append(QStringView(text).sliced(done, at - done)).append(argument);
        done = at + name.size();
    }
    result.append(QStringView(text).sliced(done));
    return result;
}

// Each distinct parameter name, in the order of its first place in the head, takes the
// argument at its last place (F[x;x]=x*10 called with 1 and 2 gives 2*10). An empty name
// stands nowhere.
Expected<QString> replace_parameters(const QString& formula, const QStringList& params,
                                     const QStringList& arguments, EvaluationBudget& budget) {
    QString text = formula;
    QSet<QString> done;
    for (const QString& name : params) {
        if (name.isEmpty() || done.contains(name)) continue;
        done.insert(name);
        Expected<QString> replaced =
            replace_parameter(text, name, arguments[params.lastIndexOf(name)], budget);
        if (!replaced) return replaced;
        text = std::move(*replaced);
    }
    return text;
}

// Each argument with its variables replaced, computed, and written back canonically.
// Its failures carry no frame of the function: the call has not begun.
Expected<QStringList> compute_arguments(const QStringList& arguments,
                                        const ResolvedVariables& variables,
                                        EvaluationBudget& budget) {
    QStringList texts;
    texts.reserve(arguments.size());
    for (const QString& argument : arguments) {
        Expected<QString> replaced = replace_variables(argument, variables, budget);
        if (!replaced) return std::unexpected(replaced.error());
        Expected<Number> value = evaluate(*replaced, budget);
        if (!value) return std::unexpected(value.error());
        Expected<QString> text = canonical_text(*value);
        if (!text) return std::unexpected(text.error());
        if (auto spent = spend_work(budget, text->size(), WorkKind::arguments); !spent)
            return std::unexpected(spent.error());
        texts.append(std::move(*text));
    }
    return texts;
}

// The formula's own calls, then its value, one level deeper. Its failures are framed by
// the caller with the function's name.
Expected<Number> compute_formula(QStringView formula, CallContext& context) {
    ++context.budget.depth;
    Expected<QString> expanded = expand_calls(formula, context);
    --context.budget.depth;
    if (!expanded) return std::unexpected(expanded.error());
    return evaluate(*expanded, context.budget);
}

Expected<Number> compute_call(QStringView name, const QStringList& arguments,
                              CallContext& context) {
    const auto found = context.functions.find(name.toString());
    if (found == context.functions.end())
        return fail(FailureKind::function, messages::undefined_function(name));
    const FunctionDef& function = found->second;
    if (function.params.size() != arguments.size())
        return fail(FailureKind::function, messages::wrong_argument_count(name));

    EvaluationBudget& budget = context.budget;
    if (budget.depth >= max_function_depth)
        return fail(FailureKind::recursion, messages::recursion_too_deep(name, max_function_depth));
    if (++budget.function_evaluations > max_function_evaluations)
        return fail(FailureKind::recursion,
                    messages::too_many_function_calls(max_function_evaluations));

    Expected<QStringList> argument_texts = compute_arguments(arguments, context.variables, budget);
    if (!argument_texts) return std::unexpected(argument_texts.error());
    Expected<QString> formula =
        replace_parameters(function.formula, function.params, *argument_texts, budget);
    if (!formula) return std::unexpected(formula.error());
    if (auto spent = spend_work(budget, formula->size(), WorkKind::calls); !spent)
        return std::unexpected(spent.error());
    Expected<QString> substituted =
        replace_variables(convert_percentages(*formula), context.variables, budget);
    if (!substituted) return std::unexpected(substituted.error());

    Expected<Number> value = compute_formula(*substituted, context);
    if (!value) return std::unexpected(frame_failure(messages::in_function(name), value.error()));
    return value;
}

// Scans the text once, copying it to `done`. Each "]" that closes a call ("[" still open,
// a name before it) has the call replaced by its value in `done`, and the scan goes on:
// the value holds no bracket, so the calls found afterwards are those the rescanned text
// would give, the leftmost of the innermost first. `open` keeps the "[" of `done` not yet
// closed, since one of them may become a call once the call inside it is replaced.
Expected<QString> expand_calls(QStringView text, CallContext& context) {
    if (auto spent = spend_work(context.budget, text.size(), WorkKind::calls); !spent)
        return std::unexpected(spent.error());
    QString done;
    done.reserve(text.size());
    std::vector<qsizetype> open;
    qsizetype index = 0;
    while (index < text.size()) {
        qsizetype bracket = index;
        while (bracket < text.size() && text[bracket] != u'[' && text[bracket] != u']') ++bracket;
        done.append(text.sliced(index, bracket - index));
        if (bracket == text.size()) break;
        index = bracket + 1;
        if (text[bracket] == u'[') {
            open.push_back(done.size());
            done.append(u'[');
            continue;
        }
        const patterns::Range name =
            open.empty() ? patterns::Range{} : patterns::find_call_name(done, open.back());
        if (name.start == name.end) {
            // This "]" closes no call, and every "[" before it stays apart from later "]".
            open.clear();
            done.append(u']');
            continue;
        }
        const qsizetype arguments_start = open.back() + 1;
        open.pop_back();
        Expected<Number> value =
            compute_call(QStringView(done).sliced(name.start, name.end - name.start),
                         split_arguments(QStringView(done).sliced(arguments_start)), context);
        if (!value) return std::unexpected(value.error());
        Expected<QString> value_text = canonical_text(*value);
        if (!value_text) return std::unexpected(value_text.error());
        if (auto spent = spend_work(context.budget, value_text->size(), WorkKind::calls); !spent)
            return std::unexpected(spent.error());
        done.truncate(name.start);
        done.append(*value_text);
        if (done.size() + (text.size() - index) > max_working_text_size)
            return fail(FailureKind::overflow, messages::text_too_long(max_working_text_size));
    }
    return done;
}

}  // namespace

Expected<QString> resolve_nested_functions(QStringView text, const Functions& functions,
                                           const ResolvedVariables& variables,
                                           EvaluationBudget& budget) {
    CallContext context{functions, variables, budget};
    return expand_calls(text, context);
}

Expected<Number> evaluate_function(QStringView name, const QStringList& arguments,
                                   const Functions& functions, const ResolvedVariables& variables,
                                   EvaluationBudget& budget) {
    CallContext context{functions, variables, budget};
    return compute_call(name, arguments, context);
}

}  // namespace velmora
