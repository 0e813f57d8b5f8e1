#pragma once

#include "files/log_records.h"

#include <QString>
#include <QStringView>

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

namespace velmora {

// A calculation the history can give back.
struct PastCalculation {
    QString formula;     // as the user types it: decimal commas, lines joined by "\n"
    QString result;      // as the log writes it, with a decimal comma: "3,0"
    QString shown;       // "formule = résultat", the log's own text
    QString search_key;  // `shown` folded for the search (fold_for_search)
};

PastCalculation past_calculation_of(const LogRecord& record);

// A formula evaluated during this run.
struct RunFormula {
    QString formula;                             // the box's text as it was evaluated
    std::optional<PastCalculation> calculation;  // when it gave a result
    std::vector<LogRecord> logged;  // the records it added to the log, once an evaluation
};

// The formulas of this run and the calculations of the log, for walking back and forth in
// the formula box and for the list "Historique". The walk goes through this run's formulas,
// newest first, then the log's; the same formula twice in a row is one step.
struct FormulaHistory {
    std::deque<RunFormula> run;  // oldest first; no two neighbours with the same formula
    // The log's calculations last read, oldest first, without those this run added.
    std::vector<PastCalculation> log;
    // The log's records as read last, and what tells whether the log changed since.
    KeptLogRecords log_read;
    // Where the walk stands, counted from the newest formula; nullopt when not walking.
    std::optional<std::size_t> position;
    // The box's text when the walk began, given back when the walk returns past the newest.
    QString draft;
};

inline constexpr std::size_t most_formulas_remembered = 200;
// Long formulas go sooner: the newest one is kept whatever its length.
inline constexpr qsizetype most_characters_remembered = 1'000'000;

// Adds an evaluated formula (blank ones are not kept), with its calculation when it gave a
// result and whether that calculation's record went to the log, and ends the walk.
void remember_formula(FormulaHistory& history, const QString& formula,
                      const std::optional<LogRecord>& calculation = std::nullopt,
                      bool logged = false);

// The log's records, oldest first, as just read, for the next walk and list. The records
// this run added are left out, newest first, since the run's formulas come first already.
void take_log_records(FormulaHistory& history, const std::vector<LogRecord>& records);

// The log was emptied: its calculations leave the history, this run's stay.
void forget_log(FormulaHistory& history);

// The user changed the text: the next step back starts again from the newest formula.
void end_walk(FormulaHistory& history);

// Whether a walk is under way, so that the next step back goes on from where it stands.
bool is_walking(const FormulaHistory& history);

// The formula before the shown one, or nothing at the oldest. `shown` is the box's text,
// kept as the draft when the walk begins.
std::optional<QString> step_back(FormulaHistory& history, const QString& shown);

// The formula after the shown one, the draft past the newest, or nothing when not walking.
std::optional<QString> step_forward(FormulaHistory& history);

// The calculations of the list, newest first: this run's that gave a result, then the
// log's; the same calculation twice in a row is listed once.
std::vector<PastCalculation> listed_calculations(const FormulaHistory& history);

// The indexes of the calculations in which every word of `search` appears, accents, case
// and the decimal separator aside; all of them for a blank search.
//   "tva 120" finds "Calcul_TTC[100;TxTVA_TN] = 120,0";  "remise" finds "Remisé*2 = 4"
std::vector<std::size_t> matching_calculations(const std::vector<PastCalculation>& listed,
                                               QStringView search);

}  // namespace velmora
