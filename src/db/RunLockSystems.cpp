#include "db/RunLockSystems.h"

#include <QStringList>

namespace qv::db::runlock {

namespace {

const QString kResource = QStringLiteral("Quorvane GER_SQL_EXECUTADO");

QString whereGuid(const QString& guid) {
    return QStringLiteral(" FROM GER_SQL_EXECUTADO WHERE GUID_SQL = '") + guid + QLatin1Char('\'');
}

// DB2 readers that pass a locked row would wait on it without "uncommitted read".
QString forReading(DatabaseSession& session, const QString& sql) {
    return session.kind == DatabaseKind::Db2 ? sql + QStringLiteral(" WITH UR") : sql;
}

ResultSet run(DatabaseSession& session, const QString& sql, const Params& params = {}) {
    return session.connection.backend().execute(sql, params);
}

QVariant firstValue(const ResultSet& result) {
    if (result.rows.isEmpty() || result.rows.first().isEmpty()) return {};
    return result.rows.first().first();
}

// The reserved row, created when missing. Two runs that create it together leave two rows,
// which every statement here treats as one: all of them are read, updated and locked alike.
void ensureRow(DatabaseSession& session, const QString& guid) {
    const QString count = QStringLiteral("SELECT COUNT(*) AS N") + whereGuid(guid);
    if (firstValue(run(session, forReading(session, count))).toLongLong() > 0) return;
    run(session,
        QStringLiteral("INSERT INTO GER_SQL_EXECUTADO (GUID_SQL, SQL_EXECUTADO, DTA_EXECUCAO) "
                       "VALUES ('") +
            guid + QStringLiteral("', :HOLDER, :SINCE)"),
        {{QStringLiteral("HOLDER"), QString()},
         {QStringLiteral("SINCE"), QDateTime::currentDateTime()}});
}

void writeHolderRow(DatabaseSession& session, const LockHolder& me) {
    run(session,
        QStringLiteral("UPDATE GER_SQL_EXECUTADO SET SQL_EXECUTADO = :HOLDER, DTA_EXECUCAO = "
                       ":SINCE WHERE GUID_SQL = '") +
            kHolderRowGuid + QLatin1Char('\''),
        {{QStringLiteral("HOLDER"), lockHolderText(me)}, {QStringLiteral("SINCE"), me.since}});
}

// Another run holds the lock or is taking its turn; anything else is a failure.
bool isLockConflict(DatabaseKind kind, const QString& message) {
    QStringList signs;
    switch (kind) {
        case DatabaseKind::Firebird:
            signs = {QStringLiteral("lock conflict"), QStringLiteral("deadlock"),
                     QStringLiteral("concurrent update")};
            break;
        case DatabaseKind::Oracle:
            signs = {QStringLiteral("ORA-00054"), QStringLiteral("ORA-30006")};
            break;
        case DatabaseKind::Db2:
            signs = {QStringLiteral("SQL0911N"), QStringLiteral("SQL0913N"),
                     QStringLiteral("40001"), QStringLiteral("57033")};
            break;
        case DatabaseKind::SqlServer:
            signs = {QStringLiteral("Lock request time out")};
            break;
    }
    for (const QString& sign : signs)
        if (message.contains(sign, Qt::CaseInsensitive)) return true;
    return false;
}

void rollBackQuietly(Connection& connection, const Transaction& t) {
    try {
        connection.rollback(t);
    } catch (const DbError&) {
    }
}

// --- Firebird: a claim on the holder row, alive while its attachment is -----------------------

bool attachmentAlive(DatabaseSession& session, const QString& attachment) {
    bool number = false;
    const qint64 id = attachment.toLongLong(&number);
    if (!number) return false;
    const ResultSet r = run(
        session,
        QStringLiteral("SELECT COUNT(*) AS N FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID"),
        {{QStringLiteral("ID"), id}});
    return firstValue(r).toLongLong() > 0;
}

bool liveClaim(DatabaseSession& session, const std::optional<LockHolder>& holder,
               const QString& mine) {
    return holder && !holder->session.isEmpty() && holder->session != mine &&
           attachmentAlive(session, holder->session);
}

// Inside the turn that updating the holder row gives: read the claim, and take it when its
// attachment has gone.
Try claimInTurn(DatabaseSession& lock, const LockHolder& me) {
    const ResultSet turn =
        run(lock, QStringLiteral("UPDATE GER_SQL_EXECUTADO SET DTA_EXECUCAO = DTA_EXECUCAO "
                                 "WHERE GUID_SQL = '") +
                      kHolderRowGuid + QLatin1Char('\''));
    if (turn.rowsAffected == 0) return {};  // the row has just gone: the next try makes it again
    const std::optional<LockHolder> holder = readHolderRow(lock);
    if (liveClaim(lock, holder, me.session)) return {false, holder};
    writeHolderRow(lock, me);
    return {true, {}};
}

Try tryFirebird(DatabaseSession& lock, const LockHolder& me) {
    ensureRow(lock, kHolderRowGuid);
    Connection& connection = lock.connection;
    const Transaction t = connection.startTransaction().value();
    Try result;
    try {
        result = claimInTurn(lock, me);
    } catch (const DbError& e) {
        rollBackQuietly(connection, t);
        if (isLockConflict(lock.kind, e.message())) return {};
        throw;
    }
    if (result.taken)
        connection.commit(t);
    else
        rollBackQuietly(connection, t);
    return result;
}

// --- SQL Server: an application lock owned by the session ---------------------------------------

Try trySqlServer(DatabaseSession& lock, const LockHolder& me) {
    const ResultSet r = run(
        lock, QStringLiteral("SET NOCOUNT ON; DECLARE @r int; EXEC @r = sp_getapplock @Resource = "
                             "N'") +
                  kResource +
                  QStringLiteral("', @LockMode = 'Exclusive', @LockOwner = 'Session', "
                                 "@LockTimeout = 0; SELECT @r AS RESULTADO"));
    const int granted = firstValue(r).toInt();
    if (granted == -1) return {false, readHolderRow(lock)};
    if (granted < 0) throw DbError(QStringLiteral("sp_getapplock returned %1").arg(granted));
    ensureRow(lock, kHolderRowGuid);
    writeHolderRow(lock, me);
    return {true, {}};
}

// --- Oracle and DB2: a row lock kept by an open transaction --------------------------------------

QString lockRowQuery(DatabaseKind kind) {
    const QString select = QStringLiteral("SELECT GUID_SQL") + whereGuid(kLockRowGuid);
    // DB2: an update lock, which readers of the ledger pass without waiting.
    return kind == DatabaseKind::Oracle
               ? select + QStringLiteral(" FOR UPDATE NOWAIT")
               : select + QStringLiteral(" WITH RS USE AND KEEP UPDATE LOCKS");
}

enum class RowLock { Taken, Held, Missing };

// Taken keeps the transaction open; otherwise it is rolled back.
RowLock lockRow(DatabaseSession& lock, const Transaction& t) {
    try {
        if (!run(lock, lockRowQuery(lock.kind)).rows.isEmpty()) return RowLock::Taken;
    } catch (const DbError& e) {
        rollBackQuietly(lock.connection, t);
        if (isLockConflict(lock.kind, e.message())) return RowLock::Held;
        throw;
    }
    rollBackQuietly(lock.connection, t);
    return RowLock::Missing;  // gone since it was made: the next try makes it again
}

Try tryRowLock(DatabaseSession& lock, DatabaseSession& runSession, const LockHolder& me) {
    ensureRow(lock, kLockRowGuid);
    ensureRow(lock, kHolderRowGuid);
    const Transaction t = lock.connection.startTransaction().value();
    const RowLock row = lockRow(lock, t);
    if (row == RowLock::Held) return {false, readHolderRow(lock)};
    if (row == RowLock::Missing) return {};
    try {
        writeHolderRow(runSession, me);
    } catch (...) {
        rollBackQuietly(lock.connection, t);
        throw;
    }
    return {true, {}};
}

void setDb2LockWait(DatabaseSession& session, bool wait) {
    if (session.kind == DatabaseKind::Db2)
        session.connection.executeDirect(wait
                                             ? QStringLiteral("SET CURRENT LOCK TIMEOUT NULL")
                                             : QStringLiteral("SET CURRENT LOCK TIMEOUT NOT WAIT"));
}

// Tries the row and lets go at once; DB2 stops waiting on locks meanwhile.
std::optional<LockHolder> rowLockHolder(DatabaseSession& session) {
    setDb2LockWait(session, false);
    const Transaction t = session.connection.startTransaction().value();
    RowLock row = RowLock::Missing;
    try {
        row = lockRow(session, t);
    } catch (...) {
        setDb2LockWait(session, true);
        throw;
    }
    if (row == RowLock::Taken) rollBackQuietly(session.connection, t);
    setDb2LockWait(session, true);
    if (row != RowLock::Held) return std::nullopt;
    return readHolderRow(session).value_or(LockHolder{});
}

}  // namespace

std::optional<LockHolder> readHolderRow(DatabaseSession& session) {
    const ResultSet r = run(session, forReading(session, QStringLiteral("SELECT SQL_EXECUTADO") +
                                                             whereGuid(kHolderRowGuid)));
    for (const QVariantList& row : r.rows)
        if (auto holder = parseLockHolder(row.value(0).toString())) return holder;
    return std::nullopt;
}

void letGo(DatabaseSession& lock) {
    if (lock.connection.inTransaction()) rollBackQuietly(lock.connection, Transaction{});
}

void prepareSession(DatabaseSession& lock, LockHolder& me) {
    if (lock.kind == DatabaseKind::Firebird)
        me.session = firstValue(run(lock, QStringLiteral("SELECT CURRENT_CONNECTION AS ID FROM "
                                                         "RDB$DATABASE")))
                         .toString();
    setDb2LockWait(lock, false);
    if (lock.kind == DatabaseKind::SqlServer)
        lock.connection.executeDirect(QStringLiteral("SET LOCK_TIMEOUT 0"));
}

Try tryLock(DatabaseSession& lock, DatabaseSession& run, const LockHolder& me) {
    switch (lock.kind) {
        case DatabaseKind::Firebird:
            return tryFirebird(lock, me);
        case DatabaseKind::SqlServer:
            return trySqlServer(lock, me);
        case DatabaseKind::Oracle:
        case DatabaseKind::Db2:
            break;
    }
    return tryRowLock(lock, run, me);
}

std::optional<LockHolder> currentHolder(DatabaseSession& session) {
    switch (session.kind) {
        case DatabaseKind::Firebird: {
            const std::optional<LockHolder> holder = readHolderRow(session);
            return liveClaim(session, holder, {}) ? holder : std::nullopt;
        }
        case DatabaseKind::SqlServer: {
            const ResultSet r =
                run(session, QStringLiteral("SELECT APPLOCK_TEST('public', N'") + kResource +
                                 QStringLiteral("', 'Exclusive', 'Session') AS LIVRE"));
            if (firstValue(r).toInt() == 1) return std::nullopt;
            return readHolderRow(session).value_or(LockHolder{});
        }
        case DatabaseKind::Oracle:
        case DatabaseKind::Db2:
            break;
    }
    return rowLockHolder(session);
}

}  // namespace qv::db::runlock
