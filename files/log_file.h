#pragma once

#include "engine/failure.h"
#include "engine/number.h"

#include <QDir>
#include <QElapsedTimer>
#include <QStringView>

#include <memory>

namespace velmora {

inline const QString log_file_name = QStringLiteral("JOURNALISATION.TXT");

struct KeptLog;  // log_file.cpp

// A run of records synced together (velmora-eval's): a record is synced when the batch's
// last sync is a second old or more, so that one sync covers the records of a second; the
// others wait for the next such record or for sync_log_batch, before the program ends.
// Between two syncs the log and its note stay open, so that a record costs a few system
// calls.
struct LogBatch {
    QElapsedTimer since_sync;  // invalid before the first sync
    bool unsynced = false;     // records appended since the last sync
    std::shared_ptr<KeptLog> kept;
};

// Appends "formula = value" (canonical text with "," for ".") and a line break, then syncs
// the log, so that a record reported written survives a power cut; with a `batch`, as the
// batch tells. Kind log when the file cannot be appended to or synced, or the formula cannot
// be encoded; nothing written, not even part of the record. A record torn by a killed
// program, and a NUL tail left by a power cut, are cut away first, so the log holds whole
// records only; other programs appending meanwhile wait their turn. A log made here gets
// the access of make_shared_file (file_owner.h).
Expected<void> log_calculation(const QDir& directory, QStringView typed_formula,
                               const Number& value, LogBatch* batch = nullptr);

// Syncs the records of `batch` that are not synced yet.
Expected<void> sync_log_batch(const QDir& directory, LogBatch& batch);

// Cuts away a record torn by a program killed while appending, or a NUL tail left by a power
// cut (start-up of a program that logs). A missing log is not created.
Expected<void> heal_log(const QDir& directory);

// "Effacer le journal": creates the file or cuts it to zero length, on the disk once done.
Expected<void> clear_log(const QDir& directory);

// Whether anything was ever logged here, or the log cleared: "Afficher le journal" shows
// only a log that exists.
bool log_exists(const QDir& directory);

}  // namespace velmora
