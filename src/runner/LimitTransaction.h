#pragma once
// The transaction that "MAXIMOREGISTROS=" begins. It ends by the limit check (completion, an
// early stop, the next limit directive) or is rolled back on a failure or an interruption, and
// the log tells which: a transaction that is gone is never reported as committed.

#include <QString>
#include <QtGlobal>

namespace qv {

struct RunState;

// Settles the limit in force as completion does: commits within the limit, rolls back beyond it
// with the limit line, or writes the implicit-commit line when its transaction is no longer
// open. A refused commit rolls the transaction back and raises its error.
void settleLimit(RunState& run);

// A limit directive: settles the limit in force, then begins the next transaction.
void beginLimit(RunState& run, const QString& value);

// Commits the open limit transaction; when the commit is refused the transaction is rolled back
// (the run goes on without one) and the error is raised.
void commitLimit(RunState& run);

// Rolls back the open limit transaction other than by the limit check. The log still has to say
// so: tellLimitRollback, right after the line that tells why.
void rollBackLimit(RunState& run);
void tellLimitRollback(RunState& run);

// Adds a statement's rows toward the limit in force.
void countRows(RunState& run, qint64 rows);

// True while a limit transaction that the run began is open on the connection.
bool limitTransactionOpen(const RunState& run);

}  // namespace qv
