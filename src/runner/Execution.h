#pragma once
// Carries out the plan of one statement: executed by its kind, recorded in the ledger on
// success, reported in the log on failure, then the follow-up that the translation asked for.

#include <QString>

#include "core/Error.h"

namespace qv {

struct RunState;
struct StatementPlan;

// The routine directive names a routine; this system has none, so every call fails.
class RoutineError : public Error {
  public:
    using Error::Error;
};

void executeStatement(RunState& run, const StatementPlan& plan);

// A reconnect that the current statement asked for ("FECHA;", a reorganisation, DB2's periodic
// ones). A refused commit of the limit transaction is told on that statement, followed by the
// rollback line; the run goes on without a limit transaction.
void reconnectForStatement(RunState& run);

// True when the server's message says it refuses updates of its system tables.
bool refusesCatalogUpdate(const QString& message);

}  // namespace qv
