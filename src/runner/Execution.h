#pragma once
// Carries out the plan of one statement on the session: executed by its kind and recorded in the
// ledger on success; then, on its own call, the follow-up that the translation asked for.
// Nothing here writes the log or the run's counters: what happened comes back as an outcome,
// which the runner tells and counts.

#include <QString>
#include <optional>

#include "core/Error.h"
#include "core/UserInterface.h"
#include "core/texts/UserTexts.h"
#include "db/DatabaseSession.h"
#include "runner/Ledger.h"
#include "runner/RunEnvironment.h"

namespace qv {

struct StatementPlan;

// What execution needs of the run: the session, the pause, the statement shown to the user,
// and the texts of its own messages.
struct ExecutionContext {
    db::DatabaseSession& session;
    const RunEnvironment& env;
    UserInterface& ui;
    const texts::UserTexts& texts;
};

// What became of a statement or of its follow-up.
struct StatementOutcome {
    QString named;                   // the text last handed over: the log names it
    qint64 rows = 0;                 // what a plain statement adds toward the row limit
    std::optional<QString> failure;  // the system's message, when the log is to tell it
    LedgerWrite ledger;              // Refused: the statement stays applied, its row is missing
    bool reconnect = false;          // "FECHA;": the connection is to be closed and opened
};

// The statement itself; a failure is told unless tolerated or recorded by an earlier run. A lost
// connection (ErrorCode::ConnectionLost) is not the statement's failure and is raised.
StatementOutcome executeStatement(const ExecutionContext& ctx, const StatementPlan& plan);

// The plan's follow-up through the statement handle; a reorganisation expects the connection
// opened afresh first. The null-flag update falls back to its DDL form where the server refuses
// updates of its system tables.
StatementOutcome executeFollowUp(const ExecutionContext& ctx, const StatementPlan& plan);

// True when the server's message says it refuses updates of its system tables.
bool refusesCatalogUpdate(const QString& message);

}  // namespace qv
