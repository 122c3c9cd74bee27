#pragma once
// The run lock as a run of either program takes it: who this run is, and the real service.

#include <QDateTime>

#include "app/engine/ApplicationState.h"
#include "db/RunLock.h"

namespace qv::app {

// This process as other runs read it: the host, the process, the program's file name and
// `since`.
db::LockHolder thisRun(const QDateTime& since);

// Takes the lock on a session of its own beside the state's; a run that finds it taken keeps
// trying for a few seconds, unless interrupted.
db::RunLockOutcome lockDatabase(ApplicationState& state);

// What the user is told: the holder of a lock that stopped the run, or why the run goes on
// without one.
QString lockHeldText(const ApplicationState& state, const db::LockHolder& holder);
QString lockUnavailableText(const ApplicationState& state, const db::RunLockOutcome& outcome);

}  // namespace qv::app
