#pragma once
// The script runner: works through the command list on the session's open connection, statement
// by statement, writing the run log, and completes the run. An error that ends a run (a script
// that cannot be read to its end, a log that cannot be written, a failed reconnect or
// translation) is reported in the result after the run has been tidied up: an open limit
// transaction rolled back, last log lines with the error and the rollback, log closed, cursor
// restored. An interruption (RunEnvironment::interrupted) stops the run quietly at the next
// statement boundary. A resumed run that cannot read the ledger ends with an error before its
// first statement.

#include <QString>
#include <QStringList>

#include "core/Language.h"
#include "core/UserInterface.h"
#include "core/texts/UserTexts.h"
#include "db/DatabaseSession.h"
#include "runner/RunEnvironment.h"

namespace qv {

// What a run reads besides the script and the session (whose kind selects the system).
struct RunOptions {
    Language language = Language::Portuguese;  // Spanish keeps the log beside the executable
                                               // and opens it for the user
    texts::UserTexts texts;                    // the language's texts (texts::userTexts)
    QString databaseName;                      // named in the log's header
    QString logFileName;         // "LogExecucao_..."; a name taken already gives the next free one
    QString databaseVersion;     // compared with "VERSAOBANCO="
    double oracleVersion = 0.0;  // selects "{ORACLE11}" or "{ORACLE12}"
    bool indexSpace = false;     // BROVIKINDICES exists: indexes are placed there
    bool reportToleratedFailures = false;  // the test marker: "TRY" hides nothing
    bool automatic = false;                // no end message
    // Continues an interrupted update: the version check also accepts the version the script's
    // update leaves half-way, and every statement whose GUID the ledger holds (read once, at the
    // start) is skipped: not executed, recorded or logged, only counted in the progress.
    bool resume = false;
};

// How a run ended.
enum class RunOutcome {
    Completed,              // the log holds only its header
    CompletedWithFailures,  // the log holds more than its header
    StoppedEarly,           // version mismatch, test version declined, expired script
    Interrupted,            // the user asked the run to stop; no end message was shown
    Error                   // an error ended the run
};

struct RunResult {
    RunOutcome outcome = RunOutcome::Error;
    QString logPath;  // absolute; empty when no log was created
    QString error;    // the message of the error that ended the run, as the user reads it
    int skipped = 0;  // statements a resumed run found in the ledger
};

RunResult runScript(db::DatabaseSession& session, const QStringList& lines,
                    const RunOptions& options, const RunEnvironment& env, UserInterface& ui);

}  // namespace qv
