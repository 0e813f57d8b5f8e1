/*
 * Keeps the formulas evaluated in this run next to the calculations read from the log, and serves
 * them as a walk from newest to oldest and as a searchable list. Both stores are held oldest first
 * and read from the back, the run before the log. Records this run logged are kept with their
 * formula, so that the log does not offer them a second time. A walk is a position counted from
 * the newest formula, so the functions that change either store end it.
 */
#include "window/formula_history.h"

#include "engine/formula_language.h"
#include "engine/search_folding.h"

#include <QHash>
#include <QStringList>
#include <QStringTokenizer>

#include <algorithm>
#include <utility>

namespace velmora {
namespace {

std::size_t walk_length(const FormulaHistory& history) {
    return history.run.size() + history.log.size();
}

// The formula at `position` of the walk, counted from the newest: this run's first.
const QString& walked_formula(const FormulaHistory& history, std::size_t position) {
    // With 3 formulas in the run and 2 in the log, position 0 is run[2], position 3 is log[1] and
    // position 4 is log[0]. The position must be below walk_length, or the unsigned subtraction
    // wraps round.
    if (position < history.run.size())
        return history.run[history.run.size() - 1 - position].formula;
    return history.log[history.log.size() - 1 - (position - history.run.size())].formula;
}

// Spaces at the ends do not count here, while remember_formula compares exactly: "1+1" and "1+1 "
// are two entries but one step.
bool same_formula(QStringView one, QStringView other) {
    return one.trimmed() == other.trimmed();
}

}  // namespace

PastCalculation past_calculation_of(const LogRecord& record) {
    QString shown = record_text(record);
    QString search_key = fold_for_search(shown);
    return {with_decimal_commas(record.formula), record.value, std::move(shown),
            std::move(search_key)};
}

void remember_formula(FormulaHistory& history, const QString& formula,
                      const std::optional<LogRecord>& calculation, bool logged) {
    if (!formula.trimmed().isEmpty()) {
        RunFormula remembered{formula, std::nullopt, {}};
        // The same formula again takes the former's place, with the calculation it gave now.
        if (!history.run.empty() && history.run.back().formula == formula) {
            // The records logged earlier move to the new entry, or take_log_records would no
            // longer leave them out.
            remembered.logged = std::move(history.run.back().logged);
            history.run.pop_back();
        }
        if (calculation) {
            remembered.calculation = past_calculation_of(*calculation);
            if (logged) remembered.logged.push_back(*calculation);
        }
        history.run.push_back(std::move(remembered));
        qsizetype characters = 0;
        for (const RunFormula& kept : history.run) characters += kept.formula.size();
        // A dropped formula takes its logged records with it, so the next take_log_records keeps
        // them among the log's.
        while (history.run.size() > 1 && (history.run.size() > most_formulas_remembered ||
                                          characters > most_characters_remembered)) {
            characters -= history.run.front().formula.size();
            history.run.pop_front();
        }
    }
    end_walk(history);
}

void take_log_records(FormulaHistory& history, const std::vector<LogRecord>& records) {
    // Counts rather than a set: when the run logged a calculation once and the log holds it twice,
    // only the newest is left out and the older one stays.
    QHash<QString, int> added_by_run;
    for (const RunFormula& formula : history.run)
        for (const LogRecord& record : formula.logged) ++added_by_run[record_text(record)];
    std::vector<PastCalculation> calculations;
    calculations.reserve(records.size());
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        if (!added_by_run.isEmpty()) {
            if (const auto added = added_by_run.find(record_text(*record));
                added != added_by_run.end()) {
                if (--added.value() == 0) added_by_run.erase(added);
                continue;
            }
        }
        calculations.push_back(past_calculation_of(*record));
    }
    history.log.assign(std::make_move_iterator(calculations.rbegin()),
                       std::make_move_iterator(calculations.rend()));
    end_walk(history);
}

void forget_log(FormulaHistory& history) {
    history.log.clear();
    history.log_read = {};
    // This run's records went with the log.
    for (RunFormula& formula : history.run) formula.logged.clear();
    end_walk(history);
}

void end_walk(FormulaHistory& history) {
    history.position.reset();
    history.draft.clear();
}

bool is_walking(const FormulaHistory& history) {
    return history.position.has_value();
}

std::optional<QString> step_back(FormulaHistory& history, const QString& shown) {
    const std::size_t length = walk_length(history);
    std::size_t next = 0;
    if (history.position) {
        next = *history.position + 1;
        // For formulas A, A, B from the newest, a step from position 0 skips 1 and lands on 2.
        const QString& current = walked_formula(history, *history.position);
        while (next < length && same_formula(walked_formula(history, next), current)) ++next;
    }
    if (next >= length) return std::nullopt;
    if (!history.position) history.draft = shown;
    history.position = next;
    return walked_formula(history, next);
}

std::optional<QString> step_forward(FormulaHistory& history) {
    if (!history.position) return std::nullopt;
    const QString& current = walked_formula(history, *history.position);
    // Goes to the newest of the equal neighbours first, then one further: with A, B, B, C, a step
    // from position 2 passes 1 and lands on 0.
    std::size_t next = *history.position;
    while (next > 0 && same_formula(walked_formula(history, next - 1), current)) --next;
    if (next == 0) {
        history.position.reset();
        return std::exchange(history.draft, {});
    }
    history.position = next - 1;
    return walked_formula(history, next - 1);
}

std::vector<PastCalculation> listed_calculations(const FormulaHistory& history) {
    std::vector<PastCalculation> listed;
    listed.reserve(history.run.size() + history.log.size());
    const auto list = [&listed](const PastCalculation& calculation) {
        if (listed.empty() || listed.back().shown != calculation.shown)
            listed.push_back(calculation);
    };
    // Formulas without a result are skipped, so equal calculations on either side of one become
    // neighbours and are listed once.
    for (auto formula = history.run.rbegin(); formula != history.run.rend(); ++formula)
        if (formula->calculation) list(*formula->calculation);
    for (auto calculation = history.log.rbegin(); calculation != history.log.rend(); ++calculation)
        list(*calculation);
    return listed;
}

std::vector<std::size_t> matching_calculations(const std::vector<PastCalculation>& listed,
                                               QStringView search) {
    // The search is folded like the keys, so both sides compare alike. A blank one yields no
    // words, and all_of over none is true for every entry.
    const QString folded = fold_for_search(search);
    QStringList words;
    for (QStringView word : QStringTokenizer(folded, u' ', Qt::SkipEmptyParts))
        words.append(word.toString());
    std::vector<std::size_t> matching;
    matching.reserve(listed.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const QString& key = listed[i].search_key;
        if (std::all_of(words.cbegin(), words.cend(),
                        [&key](const QString& word) { return key.contains(word); }))
            matching.push_back(i);
    }
    return matching;
}

}  // namespace velmora
