/*
 * Takes the run lock on the database for this process and words the messages for when another
 * holder has it or it cannot be taken. The holder record names host, process id, program and start
 * time.
 */
#include "app/engine/RunLockStep.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

#include "core/Interruption.h"

namespace qv::app {

db::LockHolder thisRun(const QDateTime& since) {
    db::LockHolder me;
    me.host = QSysInfo::machineHostName();
    me.processId = QCoreApplication::applicationPid();
    me.program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // Falls back to the application name when the executable's path yields no file name.
    if (me.program.isEmpty()) me.program = QCoreApplication::applicationName();
    me.since = since;
    return me;
}

db::RunLockOutcome lockDatabase(ApplicationState& state) {
    state.ui().setBusyCursor(true);  // a lock taken elsewhere is tried for a few seconds
    db::LockWait wait;
    // The wait sleeps the calling thread and stops early once an interruption has been requested.
    wait.pause = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
    wait.interrupted = interruptionRequested;
    db::RunLockOutcome outcome =
        db::lockDatabaseForRun(state.session, state.session.connection.factory(),
                               thisRun(QDateTime::currentDateTime()), wait);
    state.ui().setBusyCursor(false);
    return outcome;
}

QString lockHeldText(const ApplicationState& state, const db::LockHolder& holder) {
    return texts::runLockHeldMessage(state.texts, holder.host, holder.processId, holder.program,
                                     holder.since);
}

QString lockUnavailableText(const ApplicationState& state, const db::RunLockOutcome& outcome) {
    // When the lock was not offered, the catalogue's not-offered text replaces the outcome's
    // problem.
    return texts::runLockUnavailableMessage(
        state.texts, outcome.offered ? outcome.problem : state.texts.runLockNotOffered);
}

}  // namespace qv::app
