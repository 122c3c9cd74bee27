#pragma once
// The state of one run; it lives for one call of the runner only.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "core/UserInterface.h"
#include "db/DatabaseSession.h"
#include "runner/RecordedGuids.h"
#include "runner/RunEnvironment.h"
#include "runner/RunLog.h"
#include "runner/Runner.h"

namespace qv {

// A limit transaction rolled back other than by the limit check: completion has nothing left to
// settle, and the log is still to say so (Untold) or has said it (Told).
enum class LimitRollback { None, Untold, Told };

// Applied statements whose ledger row the database refused: how many, and the first one's line
// (1-based), GUID and the system's reason. Told in one log line when the run ends.
struct UnrecordedStatements {
    int count = 0;
    int line = 0;
    QString guid;
    QString reason;
};

// Each field is written in one file: the loop's counters, log and resume data in Runner.cpp, the
// limit's in LimitTransaction.cpp, the unrecorded statements in Completion.cpp.
struct RunState {
    RunState(db::DatabaseSession& session, const QStringList& lines, const RunOptions& options,
             const RunEnvironment& env, UserInterface& ui)
        : session(session), lines(lines), options(options), env(env), ui(ui) {}

    db::DatabaseSession& session;
    const QStringList& lines;
    const RunOptions& options;
    const RunEnvironment& env;
    UserInterface& ui;

    // The first text line (0-based) of the statement under way: an error that ends the run names
    // it.
    int statementLine = 0;
    int statementsTaken = 0;
    // The row limit.
    int rowLimit = 0;         // the last valid "MAXIMOREGISTROS=" value
    qint64 affectedRows = 0;  // wide: a long script must not wrap the count
    std::optional<db::Transaction> limitTransaction;
    LimitRollback limitRollback = LimitRollback::None;
    // Index and constraint renames for DB2 since the last reconnect they caused; a byte, as the
    // original counter.
    std::uint8_t db2Renames = 0;
    RunLog log;
    QString logFileName;  // the options' name, or the next free one after a clash
    QString logPath;
    // A resumed run: the ledger as it stood at the start, the version the interrupted update
    // left, and the statements skipped so far.
    RecordedGuids recorded;
    QString interruptedVersion;
    int skipped = 0;
    UnrecordedStatements unrecorded;
};

}  // namespace qv
