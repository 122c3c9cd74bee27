/*
 * Implements the run lock for each database system and dispatches by session kind. SQL Server
 * takes a session-owned application lock with zero timeout. Oracle requests an exclusive DBMS_LOCK
 * lock that survives commits. Firebird goes to its claim module. DB2 is not offered, so trying
 * throws and looking reports no lock. A refused lock names its holder from the server's session
 * views, leaving out the caller's own session.
 */
#include "db/RunLockSystems.h"

#include "db/runlock/FirebirdClaim.h"
#include "db/runlock/LockQueries.h"

namespace qv::db::runlock {

namespace {

// --- SQL Server: an application lock owned by the session ---------------------------------------

const QString kAppLock = QStringLiteral(
    "SET NOCOUNT ON; DECLARE @r int; EXEC @r = sp_getapplock @Resource = N'Quorvane "
    "GER_SQL_EXECUTADO', @LockMode = 'Exclusive', @LockOwner = 'Session', @LockTimeout = 0; "
    "SELECT @r AS RESULTADO");
const QString kAppLockTest = QStringLiteral(
    "SELECT APPLOCK_TEST('public', N'Quorvane GER_SQL_EXECUTADO', 'Exclusive', 'Session') AS "
    "LIVRE");
const QString kAppLockHolder = QStringLiteral(
    "SELECT S.host_name, S.host_process_id, S.program_name, S.login_time, S.login_name FROM "
    "sys.dm_tran_locks L JOIN sys.dm_exec_sessions S ON S.session_id = L.request_session_id "
    "WHERE L.resource_type = 'APPLICATION' AND L.resource_database_id = DB_ID() AND "
    "L.request_status = 'GRANT' AND CHARINDEX(N'Quorvane GER_SQL_EXECUTADO', "
    "L.resource_description) > 0 AND L.request_session_id <> @@SPID");

// A result of -1 is read as held by another session. Any other negative result is thrown with its
// number, and zero or more counts as taken.
Try trySqlServer(DatabaseSession& lock) {
    const int granted = firstValue(run(lock, kAppLock)).toInt();
    if (granted == -1) return {false, holderNamedBy(lock, kAppLockHolder)};
    if (granted < 0) throw Error(ErrorCode::AppLockRefused, {QString::number(granted)});
    return {true, {}};
}

LockLook lookSqlServer(DatabaseSession& session) {
    // APPLOCK_TEST gives 1 when the lock could be granted, meaning nobody holds it. Otherwise the
    // holder is read from the session views.
    if (firstValue(run(session, kAppLockTest)).toInt() == 1) return {};
    return {holderNamedBy(session, kAppLockHolder), true, {}};
}

// --- Oracle: DBMS_LOCK, owned by the session
// ------------------------------------------------------

// In the range DBMS_LOCK leaves to applications.
const QString kOracleLockId = QStringLiteral("731840517");
const QString kOracleHeld = QStringLiteral("ORA-20731");

// The block turns DBMS_LOCK.REQUEST results into errors. A result of 1 raises -20731, which
// tryOracle reads as held. Anything other than 0 or 4 raises -20732, with the result in the
// message.
const QString kOracleRequest =
    QStringLiteral(
        "DECLARE R INTEGER; BEGIN R := DBMS_LOCK.REQUEST(id => %1, lockmode => DBMS_LOCK.X_MODE, "
        "timeout => 0, release_on_commit => FALSE); IF R = 1 THEN RAISE_APPLICATION_ERROR(-20731, "
        "'Quorvane run lock held'); ELSIF R NOT IN (0, 4) THEN RAISE_APPLICATION_ERROR(-20732, "
        "'DBMS_LOCK.REQUEST returned ' || R); END IF; END;")
        .arg(kOracleLockId);
const QString kOracleHolder =
    QStringLiteral(
        "SELECT S.MACHINE, S.PROCESS, S.PROGRAM, S.LOGON_TIME, S.USERNAME FROM V$LOCK L JOIN "
        "V$SESSION S ON S.SID = L.SID WHERE L.TYPE = 'UL' AND L.ID1 = %1 AND L.LMODE = 6 AND "
        "S.SID <> SYS_CONTEXT('USERENV', 'SID')")
        .arg(kOracleLockId);
// DBMS_LOCK is listed for a user who may execute it.
const QString kOracleMayLock = QStringLiteral(
    "SELECT COUNT(*) FROM ALL_OBJECTS WHERE OWNER = 'SYS' AND OBJECT_NAME = 'DBMS_LOCK' AND "
    "OBJECT_TYPE = 'PACKAGE'");

Try tryOracle(DatabaseSession& lock) {
    try {
        run(lock, kOracleRequest);
    } catch (const Error& e) {
        // Only the held error becomes an untaken Try; every other failure, -20732 included, is
        // rethrown.
        if (!e.arg(0).contains(kOracleHeld)) throw;
        return {false, holderNamedBy(lock, kOracleHolder)};
    }
    return {true, {}};
}

LockLook lookOracle(DatabaseSession& session) {
    // A user who cannot see the DBMS_LOCK package gets offered false rather than an error.
    if (firstValue(run(session, kOracleMayLock)).toInt() == 0) return {{}, false, {}};
    const ResultSet r = run(session, kOracleHolder);
    if (r.rows.isEmpty()) return {};
    return {holderInRow(r.rows.first()), true, {}};
}

}  // namespace

bool offered(DatabaseKind kind) {
    return kind != DatabaseKind::Db2;
}

void prepare(Claimant& claimant) {
    if (claimant.session.kind == DatabaseKind::Firebird) prepareFirebird(claimant);
}

Try tryLock(Claimant& claimant, bool first) {
    switch (claimant.session.kind) {
        case DatabaseKind::Firebird:
            return tryFirebird(claimant, first);
        case DatabaseKind::SqlServer:
            return trySqlServer(claimant.session);
        case DatabaseKind::Oracle:
            return tryOracle(claimant.session);
        case DatabaseKind::Db2:
            break;
    }
    throw Error(ErrorCode::NoDb2RunLock);
}

LockLook look(DatabaseSession& session) {
    switch (session.kind) {
        case DatabaseKind::Firebird:
            return lookFirebird(session);
        case DatabaseKind::SqlServer:
            return lookSqlServer(session);
        case DatabaseKind::Oracle:
            return lookOracle(session);
        case DatabaseKind::Db2:
            break;
    }
    return {{}, false, {}};
}

}  // namespace qv::db::runlock
