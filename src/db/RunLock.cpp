#include "db/RunLock.h"

#include <QElapsedTimer>
#include <QStringList>

#include "core/Text.h"
#include "db/ConfigureConnection.h"
#include "db/RunLockSystems.h"

namespace qv::db {

namespace {

const QString kHost = QStringLiteral("host");
const QString kProcess = QStringLiteral("pid");
const QString kProgram = QStringLiteral("program");
const QString kSince = QStringLiteral("since");
const QString kSession = QStringLiteral("session");

// The holder's own clock, with its offset, so that any reader can tell the moment.
QString sinceText(const QDateTime& since) {
    return since.toOffsetFromUtc(since.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

// The run's settings, except that the lock's session never waits on a lock (Firebird).
QStringList neverWaiting(QStringList params, DatabaseKind kind) {
    const QString noWait = QStringLiteral("WaitOnLocks=False");
    bool set = false;
    for (QString& line : params) {
        if (!line.startsWith(QStringLiteral("WaitOnLocks="), Qt::CaseInsensitive)) continue;
        line = noWait;
        set = true;
    }
    if (!set && kind == DatabaseKind::Firebird) params << noWait;
    return params;
}

std::unique_ptr<DatabaseSession> openLockSession(const DatabaseSession& runSession,
                                                 std::shared_ptr<BackendFactory> backends) {
    auto session = std::make_unique<DatabaseSession>(std::move(backends));
    session->kind = runSession.kind;
    Connection& connection = session->connection;
    connection.profile = runSession.connection.profile;
    connection.params = neverWaiting(runSession.connection.params, runSession.kind);
    connection.afterConnect = [s = session.get()](Connection&) { prepareNewConnection(*s); };
    connection.open();
    return session;
}

// A run that was still writing its row at the last try is named by now; a run is held off all
// the same when its name cannot be read.
LockHolder holderNamedLast(DatabaseSession& session) {
    try {
        return runlock::readHolderRow(session).value_or(LockHolder{});
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

QString lockHolderText(const LockHolder& holder) {
    QStringList lines{kHost + QLatin1Char('=') + holder.host,
                      kProcess + QLatin1Char('=') + QString::number(holder.processId),
                      kProgram + QLatin1Char('=') + holder.program,
                      kSince + QLatin1Char('=') + sinceText(holder.since)};
    if (!holder.session.isEmpty()) lines << kSession + QLatin1Char('=') + holder.session;
    return lines.join(QLatin1Char('\n'));
}

std::optional<LockHolder> parseLockHolder(const QString& text) {
    LockHolder holder;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QString key = trim(line.left(equals));
        const QString value = trim(line.mid(equals + 1));
        if (equals < 0) continue;
        if (key == kHost) holder.host = value;
        if (key == kProcess) holder.processId = value.toLongLong();
        if (key == kProgram) holder.program = value;
        if (key == kSince) holder.since = QDateTime::fromString(value, Qt::ISODateWithMs);
        if (key == kSession) holder.session = value;
    }
    if (holder.host.isEmpty() && holder.processId == 0 && holder.session.isEmpty())
        return std::nullopt;
    return holder;
}

RunLockLost::RunLockLost(LockHolder holder)
    : DbError(QStringLiteral("the run lock went to ") + holder.host), holder_(std::move(holder)) {}

RunLock::RunLock(std::unique_ptr<DatabaseSession> session, LockHolder holder, LockPatience patience,
                 std::function<void(int)> pause)
    : session_(std::move(session)),
      holder_(std::move(holder)),
      patience_(patience),
      pause_(std::move(pause)) {}

void RunLock::stepAside() {
    runlock::letGo(*session_);
}

void RunLock::stepBack(DatabaseSession& runSession) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const runlock::Try attempt = runlock::tryLock(*session_, runSession, holder_);
        if (attempt.taken) return;
        if (attempt.holder && *attempt.holder != holder_) throw RunLockLost(*attempt.holder);
        if (clock.elapsed() >= patience_.totalMs) return;
        pause_(patience_.pauseMs);
    }
}

// Closing the session ends the lock with it; an open transaction is rolled back.
RunLock::~RunLock() {
    try {
        session_->connection.close();
    } catch (const std::exception&) {
    }
}

RunLockOutcome lockDatabaseForRun(DatabaseSession& runSession,
                                  std::shared_ptr<BackendFactory> backends, LockHolder me,
                                  LockPatience patience, const std::function<void(int)>& pause) {
    RunLockOutcome outcome;
    try {
        std::unique_ptr<DatabaseSession> session = openLockSession(runSession, std::move(backends));
        runlock::prepareSession(*session, me);
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            const runlock::Try attempt = runlock::tryLock(*session, runSession, me);
            if (attempt.taken) {
                outcome.lock = std::make_unique<RunLock>(std::move(session), me, patience, pause);
                return outcome;
            }
            if (clock.elapsed() >= patience.totalMs) {
                outcome.heldBy = attempt.holder ? *attempt.holder : holderNamedLast(*session);
                return outcome;
            }
            pause(patience.pauseMs);
        }
    } catch (const std::exception& e) {
        outcome.problem = userMessage(e);
    }
    return outcome;
}

std::optional<LockHolder> findLockHolder(DatabaseSession& session) {
    try {
        return runlock::currentHolder(session);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace qv::db
