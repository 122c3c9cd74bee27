#include "app/engine/RunLockStep.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

namespace qv::app {

db::LockHolder thisRun(const QDateTime& since) {
    db::LockHolder me;
    me.host = QSysInfo::machineHostName();
    me.processId = QCoreApplication::applicationPid();
    me.program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (me.program.isEmpty()) me.program = QCoreApplication::applicationName();
    me.since = since;
    return me;
}

db::RunLockOutcome lockDatabase(ApplicationState& state) {
    state.ui().setBusyCursor(true);  // a lock taken elsewhere is tried for a few seconds
    db::RunLockOutcome outcome = db::lockDatabaseForRun(
        state.session, state.session.connection.factory(), thisRun(QDateTime::currentDateTime()),
        db::LockPatience{}, [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); });
    state.ui().setBusyCursor(false);
    return outcome;
}

LedgerStatementGuard ledgerStatementGuard(ApplicationState& state, db::RunLock* lock) {
    if (!lock) return {};
    return {[lock] { lock->stepAside(); },
            [&state, lock] {
                try {
                    lock->stepBack(state.session);
                } catch (const db::RunLockLost& e) {
                    throw Error(texts::runLockLostMessage(state.texts, e.holder().host,
                                                          e.holder().processId, e.holder().program,
                                                          e.holder().since));
                }
            }};
}

QString lockHeldText(const ApplicationState& state, const db::LockHolder& holder) {
    return texts::runLockHeldMessage(state.texts, holder.host, holder.processId, holder.program,
                                     holder.since);
}

QString lockUnavailableText(const ApplicationState& state, const QString& problem) {
    return texts::runLockUnavailableMessage(state.texts, problem);
}

}  // namespace qv::app
