#pragma once
// The end of a run that worked through its last line: the limit settled, the reconnect or the
// Oracle trigger recompilation, the memo and cursor reset, the end message, the log closed and,
// in Spanish, opened for the user.

#include <QString>

#include "core/Error.h"

namespace qv {

struct RunState;

void completeRun(RunState& run);

// An applied statement whose ledger row the database refused: counted, and the first one kept
// for the line that tells them. `line` is 1-based.
void noteUnrecordedStatement(RunState& run, int line, const QString& guid, const QString& reason);

// Writes the one line on the applied statements whose ledger rows were refused, if any; however
// the run ends, and only once.
void tellUnrecordedStatements(RunState& run);

// Lists the statements that recompile the connected user's invalid triggers.
QString invalidTriggersSql();

}  // namespace qv
