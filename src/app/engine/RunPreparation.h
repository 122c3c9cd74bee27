#pragma once
// What a press of the run button does before the runner takes over: log name, a fresh
// connection, the run lock, then from the database as the lock finds it: the version, the two
// version confirmations, the index-placement probe; the command list.

#include <QDateTime>
#include <QString>

#include "app/engine/ApplicationState.h"
#include "app/engine/Services.h"
#include "core/DatabaseKind.h"
#include "runner/Preparation.h"

namespace qv::app {

// "LogExecucao_" + yyyymmddHHnnsszzz + ".txt".
QString logFileNameAt(const QDateTime& when);

// The probe's query and its failure text for Oracle and SQL Server; empty for the others.
struct IndexProbe {
    QString commandText;
    QString failureText;
};
IndexProbe indexProbeFor(DatabaseKind kind);

// The runner's options from the application state.
RunOptions runOptionsFrom(const ApplicationState& state);

// How the connected system's run prepares a script, for what looks at it before or instead of
// the run (the GUID warnings, the status report).
PreparationContext preparationContextFor(const ApplicationState& state);

// Every step, in order, ending with the hand-over to the runner.
RunAttempt prepareAndRun(ApplicationState& state, const Services& services);

}  // namespace qv::app
