#include "engine/variables.h"
#include "engine/definitions.h"
#include "engine/evaluator.h"
#include "engine/substitution.h"
#include "tests/engine/hand_definitions.h"
#include "tests/shown.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace velmora {
namespace {

using namespace Qt::StringLiterals;
using test_support::run;
using test_support::shown;

// A table of names and substituted texts (the values play no part in the replacement).
ResolvedVariables table_of(std::initializer_list<std::pair<QString, QString>> rows) {
    ResolvedVariables table;
    std::vector<QString> names;
    for (const auto& [name, text] : rows) {
        table.entries.push_back({name, Number(), text});
        names.push_back(name);
    }
    table.names = index_names(names);
    return table;
}

// The rule written the plain way: each entry in turn, every occurrence from the left.
QString replaced_one_by_one(QString text, const ResolvedVariables& table) {
    for (const ResolvedVariable& variable : table.entries)
        if (!variable.name.isEmpty()) text.replace(variable.name, variable.text);
    return text;
}

TEST(ReplaceVariables, ReplacesPlainSubstringsEntryAfterEntry) {
    struct Row {
        ResolvedVariables table;
        QString text;
        QString expected;
    };
    const Row rows[] = {
        // A short name is replaced inside longer words, the call's name included.
        {table_of({{u"C"_s, u"5"_s}}), u"Calcul_TTC[100;0.2]"_s, u"5alcul_TT5[100;0.2]"_s},
        // A later name matches inside a value inserted by an earlier entry...
        {table_of({{u"a"_s, u"1e-05"_s}, {u"e"_s, u"2"_s}}), u"a"_s, u"12-05"_s},
        // ...but an earlier one never sees what later entries insert.
        {table_of({{u"e"_s, u"2"_s}, {u"a"_s, u"1e-05"_s}}), u"a+e"_s, u"1e-05+2"_s},
        {table_of({{u"x"_s, u"y"_s}, {u"y"_s, u"7"_s}}), u"x"_s, u"7"_s},
        // No parentheses around inserted values.
        {table_of({{u"x"_s, u"-3"_s}}), u"x**2+2-x"_s, u"-3**2+2--3"_s},
        // Left to right without overlap; a value holding its own name is not rescanned.
        {table_of({{u"aa"_s, u"1"_s}}), u"aaa"_s, u"1a"_s},
        {table_of({{u"x"_s, u"xx"_s}}), u"x+x"_s, u"xx+xx"_s},
        {table_of({{u"bab"_s, u"1"_s}, {u"ab"_s, u"2"_s}}), u"babab"_s, u"12"_s},
        {table_of({{u"b"_s, u"Y"_s}, {u"ab"_s, u"X"_s}}), u"abb"_s, u"aYY"_s},
        {table_of({{u"ab"_s, u"X"_s}, {u"b"_s, u"Y"_s}}), u"abb"_s, u"XY"_s},
        // A name written twice: the first entry takes every occurrence.
        {table_of({{u"x"_s, u"1"_s}, {u"x"_s, u"2"_s}}), u"x*x"_s, u"1*1"_s},
        // An entry with an empty name is skipped.
        {table_of({{u""_s, u"5"_s}, {u"x"_s, u"1"_s}}), u"x+"_s, u"1+"_s},
        // Names of any script, beyond the BMP too.
        {table_of({{u"Rému"_s, u"2"_s}}), u"Rému*Rém"_s, u"2*Rém"_s},
        {table_of({{u"𝑥"_s, u"3"_s}}), u"2*𝑥"_s, u"2*3"_s},
        {table_of({{u"x"_s, u"1"_s}}), u""_s, u""_s},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(shown(row.text));
        Expected<QString> replaced = replace_variables(row.text, row.table);
        ASSERT_TRUE(replaced.has_value()) << shown(replaced.error().message);
        EXPECT_EQ(*replaced, row.expected) << shown(*replaced);
    }
}

// The names overlap as prefixes and suffixes of one another and of the inserted texts,
// so that every path of the name automaton is taken; the plain rule is the reference.
TEST(ReplaceVariables, AgreesWithThePlainRuleOnOverlappingNames) {
    const ResolvedVariables table = table_of({{u"abab"_s, u"e"_s},
                                              {u"b"_s, u"ba"_s},
                                              {u"bab"_s, u"1"_s},
                                              {u"ab"_s, u"a-b"_s},
                                              {u"e"_s, u"2"_s},
                                              {u"aab"_s, u"b."_s},
                                              {u"1"_s, u"0"_s},
                                              {u""_s, u"9"_s},
                                              {u"a-"_s, u"bb"_s},
                                              {u"ba"_s, u"e1"_s},
                                              {u"bb"_s, u"a"_s},
                                              {u"a"_s, u"."_s}});
    const QString alphabet = u"ab1e-."_s;
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t bound) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % bound;
    };
    for (int sample = 0; sample < 3000; ++sample) {
        QString text;
        const auto length = next(18);
        for (std::uint32_t i = 0; i < length; ++i)
            text.append(alphabet[static_cast<qsizetype>(next(6))]);
        SCOPED_TRACE(shown(text));
        Expected<QString> replaced = replace_variables(text, table);
        ASSERT_TRUE(replaced.has_value());
        ASSERT_EQ(*replaced, replaced_one_by_one(text, table));
    }
}

// Random tables and texts over a few characters: names that overlap, hold one another,
// occur in the values of earlier names or across the joins a value makes, exponent-like
// and inf-like names, repeated and empty names, empty values. The plain rule is the
// reference.
TEST(ReplaceVariables, AgreesWithThePlainRuleOnRandomTables) {
    const QString alphabet = u"aeinf1-."_s;
    std::uint32_t seed = 2024;
    const auto next = [&seed](std::uint32_t bound) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % bound;
    };
    const auto random_text = [&](std::uint32_t longest, std::uint32_t letters) {
        QString text;
        for (std::uint32_t i = 0, length = next(longest + 1); i < length; ++i)
            text.append(alphabet[static_cast<qsizetype>(next(letters))]);
        return text;
    };
    for (int sample = 0; sample < 20'000; ++sample) {
        // Fewer letters make more occurrences; more make longer names meet less often.
        const std::uint32_t letters = 2 + next(static_cast<std::uint32_t>(alphabet.size()) - 1);
        ResolvedVariables table;
        std::vector<QString> names;
        for (std::uint32_t i = 0, count = 1 + next(8); i < count; ++i) {
            const QString name = next(10) == 0 ? u"inf"_s : random_text(3, letters);
            table.entries.push_back({name, Number(), random_text(4, letters)});
            names.push_back(name);
        }
        table.names = index_names(names);
        const QString text = random_text(40, letters);
        Expected<QString> replaced = replace_variables(text, table);
        ASSERT_TRUE(replaced.has_value());
        const QString expected = replaced_one_by_one(text, table);
        if (*replaced != expected) {
            QString rows;
            for (const ResolvedVariable& entry : table.entries)
                rows += entry.name + u" -> "_s + entry.text + u"; "_s;
            FAIL() << shown(text) << " with " << shown(rows) << ": " << shown(*replaced)
                   << " instead of " << shown(expected);
        }
    }
}

TEST(ReplaceVariables, RefusesToGrowPastTheWorkingTextSize) {
    const ResolvedVariables table = table_of({{u"x"_s, QString(100'000, u'9')}});
    Expected<QString> at_bound = replace_variables(QString(100, u'x'), table);
    ASSERT_TRUE(at_bound.has_value());
    EXPECT_EQ(at_bound->size(), max_working_text_size);

    Expected<QString> past_bound = replace_variables(QString(101, u'x'), table);
    ASSERT_FALSE(past_bound.has_value());
    EXPECT_EQ(past_bound.error().kind, FailureKind::overflow);
    EXPECT_EQ(past_bound.error().message,
              u"formule trop longue après remplacement (plus de 10000000 caractères)"_s);
}

// A megabyte of letters against names that almost match everywhere: the automaton and
// the occurrence search must stay linear.
TEST(ReplaceVariables, LongTextsAgainstLongNamesStayLinear) {
    const QString letters(1'000'000, u'a');
    const ResolvedVariables almost = table_of({{QString(999, u'a') + u'b', u"1"_s}});
    Expected<QString> untouched = replace_variables(letters, almost);
    ASSERT_TRUE(untouched.has_value());
    EXPECT_EQ(*untouched, letters);

    const ResolvedVariables matching = table_of({{QString(999, u'a'), u"1"_s}});
    Expected<QString> replaced = replace_variables(letters, matching);
    ASSERT_TRUE(replaced.has_value());
    EXPECT_EQ(*replaced, QString(1001, u'1') + u'a');
}

struct Resolved {
    const char16_t* name;
    const char16_t* text;
};

// The file variables in order, then what each resolves to (canonical text).
TEST(ResolveVariables, EachSeesTheOnesAboveIt) {
    struct Row {
        const char* label;
        Variables variables;
        std::vector<Resolved> expected;
    };
    const Row rows[] = {
        {"template",
         {{u"TxTVA_TN"_s, u"20%"_s}, {u"TxTVA_TR"_s, u"TxTVA_TN/2"_s}},
         {{u"TxTVA_TN", u"0.2"}, {u"TxTVA_TR", u"0.1"}}},
        {"whole value computed", {{u"RM1"_s, u"2+3"_s}}, {{u"RM1", u"5"}}},
        {"percent of a decimal", {{u"Taux"_s, u"5.5%"_s}}, {{u"Taux", u"0.055"}}},
        {"no parentheses",
         {{u"x"_s, u"-3"_s}, {u"y"_s, u"x**2"_s}, {u"z"_s, u"2-x"_s}},
         {{u"x", u"-3"}, {u"y", u"-9"}, {u"z", u"5"}}},
        {"unicode names",
         {{u"Rému"_s, u"1.5"_s}, {u"𝑥٣"_s, u"Rému*2"_s}},
         {{u"Rému", u"1.5"}, {u"𝑥٣", u"3.0"}}},
        {"empty name computed, never substituted",
         {{u""_s, u"1"_s}, {u"a"_s, u"2"_s}},
         {{u"", u"1"}, {u"a", u"2"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Expected<ResolvedVariables> resolved = resolve_variables(row.variables);
        ASSERT_TRUE(resolved.has_value()) << shown(resolved.error().message);
        ASSERT_EQ(resolved->entries.size(), row.expected.size());
        for (std::size_t i = 0; i < row.expected.size(); ++i) {
            EXPECT_EQ(resolved->entries[i].name, QString::fromUtf16(row.expected[i].name));
            EXPECT_EQ(resolved->entries[i].text, QString::fromUtf16(row.expected[i].text))
                << shown(resolved->entries[i].text);
        }
    }
}

// A file line RM1=5 above Y=RM1*2, with memory slot 1 holding 7: loading gives the slot's
// value the file variable's place (tested with the files), so Y sees 7.
TEST(ResolveVariables, MemoryValueTakesTheFilePlace) {
    const Variables variables{{u"RM1"_s, u"7"_s}, {u"Y"_s, u"RM1*2"_s}};
    Expected<ResolvedVariables> resolved = resolve_variables(variables);
    ASSERT_TRUE(resolved.has_value());
    ASSERT_EQ(resolved->entries.size(), 2u);
    EXPECT_EQ(resolved->entries[0].text, u"7"_s);
    EXPECT_EQ(resolved->entries[1].text, u"14"_s);
}

TEST(ResolveVariables, FailuresAreFramedWithTheVariableAndKeepTheirKind) {
    struct Row {
        const char* label;
        Variables variables;
        QString message;
        FailureKind kind;
    };
    const Row rows[] = {
        {"defined below its use",
         {{u"A"_s, u"B*2"_s}, {u"B"_s, u"1"_s}},
         u"Erreur dans la variable A: nom inconnu : B"_s,
         FailureKind::unknown_name},
        {"memory text that is no number",
         {{u"RM1"_s, u"abc"_s}},
         u"Erreur dans la variable RM1: nom inconnu : abc"_s,
         FailureKind::unknown_name},
        {"inf saved in a slot",
         {{u"RM2"_s, u"inf"_s}},
         u"Erreur dans la variable RM2: nom inconnu : inf"_s,
         FailureKind::unknown_name},
        {"division by zero keeps its kind",
         {{u"ok"_s, u"1"_s}, {u"X"_s, u"1/0"_s}},
         u"Erreur dans la variable X: division par zéro"_s,
         FailureKind::division_by_zero},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Expected<ResolvedVariables> resolved = resolve_variables(row.variables);
        ASSERT_FALSE(resolved.has_value());
        EXPECT_EQ(resolved.error().message, row.message) << shown(resolved.error().message);
        EXPECT_EQ(resolved.error().kind, row.kind);
    }
}

// Values of 100,000 characters (a number, then blanks) one after the other: the work adds
// up, and the resolution stops at the first value that passes the bound, naming it.
TEST(ResolveVariables, TotalWorkIsBounded) {
    const QString long_value = u"1"_s + QString(99'999, u' ');
    const auto values = [&](int count) {
        Variables variables;
        for (int i = 0; i < count; ++i)
            variables.push_back({u"Y"_s + QString::number(i), long_value});
        return variables;
    };
    const auto count = static_cast<int>(max_evaluation_work / long_value.size());
    const Expected<ResolvedVariables> past = resolve_variables(values(count));
    ASSERT_FALSE(past.has_value());
    EXPECT_EQ(past.error().kind, FailureKind::overflow);
    const QString prefix = u"Erreur dans la variable Y"_s;
    ASSERT_TRUE(past.error().message.startsWith(prefix)) << shown(past.error().message);
    const qsizetype colon = past.error().message.indexOf(u':');
    const int failing =
        QStringView(past.error().message).sliced(prefix.size(), colon - prefix.size()).toInt();
    ASSERT_GT(failing, 0);
    EXPECT_TRUE(past.error().message.contains(u"limite de travail"_s))
        << shown(past.error().message);
    // Every variable before the failing one fits.
    EvaluationBudget budget;
    EXPECT_TRUE(resolve_variables(values(failing), budget).has_value());
    EXPECT_LE(budget.work, max_evaluation_work);
    EXPECT_GT(budget.work + 3 * long_value.size(), max_evaluation_work);
}

TEST(ResolveVariables, EmptyOrCommentedValueFailsBehindTheFrame) {
    for (const QString& value : {u""_s, u"5 ' taux"_s}) {
        SCOPED_TRACE(shown(value));
        Expected<ResolvedVariables> resolved = resolve_variables({{u"X"_s, value}});
        ASSERT_FALSE(resolved.has_value());
        EXPECT_TRUE(resolved.error().message.startsWith(u"Erreur dans la variable X: "_s))
            << shown(resolved.error().message);
        EXPECT_EQ(resolved.error().kind, FailureKind::syntax);
    }
}

// Through the whole pipeline: the result line with both display options off.
TEST(VariablesInFormulas, ResultLines) {
    Definitions definitions = test_support::template_definitions();
    definitions.variables.push_back({u"x"_s, u"-3"_s});
    struct Row {
        const char16_t* formula;
        QString line;
    };
    const Row rows[] = {
        {u"x^2", u"Résultat : -9"_s},
        {u"2-x", u"Résultat : 5"_s},
        {u"TxTVA_TR*100", u"Résultat : 10.0"_s},
        {u"1000*(1+TxTVA_TN)", u"Résultat : 1200.0"_s},
        {u"x\\2", u"Résultat : 1"_s},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(shown(row.formula));
        const EvaluationOutcome outcome = run(row.formula, definitions);
        EXPECT_EQ(outcome.result_line, row.line) << shown(outcome.result_line);
    }
}

// Percentages are rewritten before names are replaced: TxTVA_TN% becomes 0.2%.
TEST(VariablesInFormulas, VariableFollowedByPercentIsNoPercentage) {
    const EvaluationOutcome outcome = run(u"TxTVA_TN%", test_support::template_definitions());
    EXPECT_EQ(outcome.result_line, u"Erreur : syntaxe invalide : expression incomplète"_s)
        << shown(outcome.result_line);
    EXPECT_EQ(outcome.failure_kind, FailureKind::syntax);
}

TEST(VariablesInFormulas, FailingVariableStopsEveryEvaluation) {
    Definitions definitions = test_support::template_definitions();
    definitions.variables.push_back({u"Prix"_s, u"Base*2"_s});
    definitions.variables.push_back({u"Base"_s, u"100"_s});
    for (const char16_t* formula : {u"1+1", u"Calcul_TTC[100;TxTVA_TN]"}) {
        SCOPED_TRACE(shown(formula));
        const EvaluationOutcome outcome = run(formula, definitions);
        EXPECT_EQ(outcome.result_line,
                  u"Erreur : Erreur dans la variable Prix: nom inconnu : Base"_s)
            << shown(outcome.result_line);
        EXPECT_EQ(outcome.failure_kind, FailureKind::unknown_name);
        EXPECT_EQ(outcome.memo_buttons, ButtonChange::disable);
    }
}

// A variable named e turns the inserted 1e-05 into 12-05, which no longer computes, and
// does so to a percentage rewritten to 1e-05 in a later value too.
TEST(VariablesInFormulas, NamedLikeTheExponentLetter) {
    Definitions definitions;
    definitions.variables = {{u"mini"_s, u"0.001%"_s}};
    EXPECT_EQ(run(u"mini*1", definitions).result_line, u"Résultat : 1e-05"_s);

    definitions.variables = {{u"mini"_s, u"0.001%"_s}, {u"e"_s, u"2"_s}};
    const EvaluationOutcome altered = run(u"mini*1", definitions);
    EXPECT_EQ(altered.result_line,
              u"Erreur : syntaxe invalide : « 05 » inattendu à la position 3"_s)
        << shown(altered.result_line);
    EXPECT_EQ(altered.failure_kind, FailureKind::syntax);

    definitions.variables = {{u"e"_s, u"2"_s}, {u"mini"_s, u"0.001%"_s}};
    const EvaluationOutcome own_value = run(u"1", definitions);
    EXPECT_EQ(
        own_value.result_line,
        u"Erreur : Erreur dans la variable mini: syntaxe invalide : « 05 » inattendu à la position 3"_s)
        << shown(own_value.result_line);
}

}  // namespace
}  // namespace velmora
