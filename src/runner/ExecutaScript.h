#pragma once
// The script runner: works through frm.StringComandos on the open connection, statement by
// statement, writing the run log, and completes the run. Errors that end a run (a script that
// cannot be read to its end, a log that cannot be written, a failed reconnect or translation)
// reach the caller after the run has been tidied up: last log line with the error, log closed,
// cursor restored, an open limit transaction rolled back.

#include <QString>

#include "runner/RunEnvironment.h"

namespace qv {

class Principal;

void ExecutaScript(Principal& frm);
void ExecutaScript(Principal& frm, const RunEnvironment& env);

// How a run ended; the values are the command line's exit codes.
enum class RunOutcome {
    Completed = 0,
    CompletedWithFailures = 1,  // the log holds more than its header
    StoppedEarly = 2,           // version mismatch, test version declined, expired script
    Error = 3,
};

struct RunReport {
    RunOutcome outcome = RunOutcome::Error;
    QString logPath;  // absolute
    QString error;    // the message of the error that ended the run
};

// Runs like ExecutaScript but never throws: an error becomes RunOutcome::Error.
RunReport runScript(Principal& frm, const RunEnvironment& env);

}  // namespace qv
