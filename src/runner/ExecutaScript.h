#pragma once
// The script runner: works through frm.StringComandos on the open connection, statement by
// statement, writing the run log, and completes the run. Errors that end a run (a script that
// cannot be read to its end, a log that cannot be written, a failed reconnect or translation)
// reach the caller after the run has been tidied up: an open limit transaction rolled back,
// last log lines with the error and the rollback, log closed, cursor restored. An interruption
// (RunEnvironment::interrupted) stops the run quietly at the next statement boundary.

#include <QString>

#include "runner/RunEnvironment.h"

namespace qv {

class Principal;

// How a run ended; the values are the command line's exit codes.
enum class RunOutcome {
    Completed = 0,
    CompletedWithFailures = 1,  // the log holds more than its header
    StoppedEarly = 2,           // version mismatch, test version declined, expired script
    Error = 3,
    Interrupted = 130,  // the user asked the run to stop; no end message was shown
};

// Returns how the run ended; an error that ends it is raised instead.
RunOutcome ExecutaScript(Principal& frm);
RunOutcome ExecutaScript(Principal& frm, const RunEnvironment& env);

struct RunReport {
    RunOutcome outcome = RunOutcome::Error;
    QString logPath;  // absolute
    QString error;    // the message of the error that ended the run
};

// Runs like ExecutaScript but never throws: an error becomes RunOutcome::Error.
RunReport runScript(Principal& frm, const RunEnvironment& env);

}  // namespace qv
