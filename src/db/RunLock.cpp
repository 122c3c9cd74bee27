/*
 * Takes and reads the per-database run lock and formats who holds it. lockDatabaseForRun opens a
 * second session from the run's connection request and readies it once. It then tries the system's
 * lock, pausing between tries, until the lock is taken, the wait is interrupted or time runs out.
 * The RunLock owns that session, and closing it ends the lock. Holder details travel as key=value
 * lines, and exceptions become user messages.
 */
#include "db/RunLock.h"

#include <QStringList>

#include "core/BuildLanguage.h"
#include "core/Text.h"
#include "core/texts/UserTexts.h"
#include "db/ConfigureConnection.h"
#include "db/RunLockSystems.h"
#include "db/runlock/LockQueries.h"

namespace qv::db {

namespace {

const QString kHost = QStringLiteral("host");
const QString kProcess = QStringLiteral("pid");
const QString kProgram = QStringLiteral("program");
const QString kSince = QStringLiteral("since");

// The holder's own clock, with its offset, so that any reader can tell the moment.
QString sinceText(const QDateTime& since) {
    return since.toOffsetFromUtc(since.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

std::unique_ptr<DatabaseSession> openLockSession(const DatabaseSession& runSession,
                                                 std::shared_ptr<BackendFactory> backends) {
    auto session = std::make_unique<DatabaseSession>(std::move(backends));
    session->kind = runSession.kind;
    Connection& connection = session->connection;
    connection.request = runSession.connection.request;
    // Each new connection of the lock session is prepared like a run connection. The raw pointer
    // is enough because the connection is a member of the session, so the callback cannot outlive
    // it.
    connection.afterConnect = [s = session.get()](Connection&) { prepareNewConnection(*s); };
    connection.open();
    return session;
}

const QString kCountReserved =
    QStringLiteral("SELECT COUNT(*) FROM GER_SQL_EXECUTADO WHERE GUID_SQL LIKE '") +
    kReservedRowPrefix + QStringLiteral("%'");
const QString kDeleteReserved =
    QStringLiteral("DELETE FROM GER_SQL_EXECUTADO WHERE GUID_SQL LIKE '") + kReservedRowPrefix +
    QStringLiteral("%'");

}  // namespace

QString lockHolderText(const LockHolder& holder) {
    return QStringList{kHost + QLatin1Char('=') + holder.host,
                       kProcess + QLatin1Char('=') + QString::number(holder.processId),
                       kProgram + QLatin1Char('=') + holder.program,
                       kSince + QLatin1Char('=') + sinceText(holder.since)}
        .join(QLatin1Char('\n'));
}

// Lines without '=' and unknown keys are skipped, and a missing key leaves its default. For
// example, "host=A\npid=x" gives host A and processId 0, since toLongLong fails on x.
LockHolder parseLockHolder(const QString& text) {
    LockHolder holder;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0) continue;
        const QString key = trim(line.left(equals));
        const QString value = trim(line.mid(equals + 1));
        if (key == kHost) holder.host = value;
        if (key == kProcess) holder.processId = value.toLongLong();
        if (key == kProgram) holder.program = value;
        if (key == kSince) holder.since = QDateTime::fromString(value, Qt::ISODateWithMs);
    }
    return holder;
}

RunLock::RunLock(std::unique_ptr<DatabaseSession> session, LockHolder holder)
    : session_(std::move(session)), holder_(std::move(holder)) {}

// Closing the session ends the lock with it.
RunLock::~RunLock() {
    try {
        session_->connection.close();
    } catch (const std::exception&) {
    }
}

RunLockOutcome lockDatabaseForRun(DatabaseSession& runSession,
                                  std::shared_ptr<BackendFactory> backends, const LockHolder& me,
                                  const LockWait& wait) {
    RunLockOutcome outcome;
    outcome.offered = runlock::offered(runSession.kind);
    if (!outcome.offered) return outcome;
    try {
        std::unique_ptr<DatabaseSession> session = openLockSession(runSession, std::move(backends));
        runlock::Claimant claimant{*session, me, wait, {}};
        claimant.clock.start();
        runlock::prepare(claimant);
        // Interruption is checked before each try, but expiry only after a failed one. So, unless
        // interrupted, one try is made even when totalMs is zero. Later tries pass first as false.
        for (bool first = true;; first = false) {
            if (wait.interrupted()) {
                outcome.interrupted = true;
                return outcome;
            }
            const runlock::Try attempt = runlock::tryLock(claimant, first);
            if (attempt.taken) {
                outcome.lock = std::make_unique<RunLock>(std::move(session), me);
                return outcome;
            }
            if (claimant.expired()) {
                // A holder the system could not name still gives heldBy, with empty fields.
                outcome.heldBy = attempt.holder.value_or(LockHolder{});
                return outcome;
            }
            wait.pause(wait.pauseMs);
        }
    } catch (const std::exception& e) {
        // A failure to open the session or to try the lock leaves lock and heldBy empty and
        // problem set, which unavailable() reports.
        outcome.problem = userMessage(e, texts::userTexts(kBuildLanguage));
    }
    return outcome;
}

LockLook lookAtLock(DatabaseSession& session) {
    try {
        return runlock::look(session);
    } catch (const std::exception& e) {
        return {{}, true, userMessage(e, texts::userTexts(kBuildLanguage))};
    }
}

void removeReservedRows(DatabaseSession& session) {
    Connection& connection = session.connection;
    try {
        // The count is read first so that a database without reserved rows opens no transaction.
        // When startTransaction gives none, the delete is neither committed nor rolled back here.
        if (runlock::firstValue(runlock::run(session, kCountReserved)).toLongLong() == 0) return;
        const std::optional<Transaction> t = connection.startTransaction();
        try {
            runlock::run(session, kDeleteReserved);
            if (t) connection.commit(*t);
        } catch (const std::exception&) {
            if (t) connection.rollback(*t);
            throw;
        }
    } catch (const std::exception&) {
    }
}

}  // namespace qv::db
