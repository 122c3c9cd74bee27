// The run lock of the systems that cannot run here, through the scripted driver: what taking
// it, finding it taken and reading its holder send, and that none of it touches a table of
// the database.

#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "db/RunLock.h"
#include "support/ScriptedBackend.h"

namespace qv::db {
namespace {

// The scripted server compares this statement with ==, so it must match what the lock code sends
// character for character. @LockTimeout = 0 makes the server refuse at once instead of waiting;
// waiting belongs to LockWait on the client.
const QString kAppLock =
    "SET NOCOUNT ON; DECLARE @r int; EXEC @r = sp_getapplock @Resource = N'Quorvane "
    "GER_SQL_EXECUTADO', @LockMode = 'Exclusive', @LockOwner = 'Session', @LockTimeout = 0; "
    "SELECT @r AS RESULTADO";
// The handler answers this with 0 when the lock is held and 1 when it is free; it never takes the
// lock.
const QString kAppLockTest =
    "SELECT APPLOCK_TEST('public', N'Quorvane GER_SQL_EXECUTADO', 'Exclusive', 'Session') AS "
    "LIVRE";
// This and the following Oracle fragments are matched with contains, so only these parts of the
// real statements are fixed.
const QString kAppLockHolder = "sys.dm_tran_locks L JOIN sys.dm_exec_sessions S";
// The same numeric id appears in kOracleHolder, so the request and the holder query must change
// together.
const QString kOracleRequest = "BEGIN R := DBMS_LOCK.REQUEST(id => 731840517, ";
const QString kOracleHolder =
    "FROM V$LOCK L JOIN V$SESSION S ON S.SID = L.SID WHERE L.TYPE = "
    "'UL' AND L.ID1 = 731840517";
// The answer is 1 or 0 depending on Server::mayLock, and it decides whether Oracle offers the lock
// in lookAtLock.
const QString kOracleMayLock = "FROM ALL_OBJECTS WHERE OWNER = 'SYS' AND OBJECT_NAME = 'DBMS_LOCK'";

const QDateTime kSince(QDate(2024, 3, 5), QTime(14, 7, 9));
// The holder that the scripted server reports. Oracle tests expect these same values back from its
// differently shaped row.
const LockHolder kSomeone{"estacao-7", 4242, "quorvane-cli", kSince, "QUORVANE"};

// The columns are named A to E; each inner list is one row, with its values in column order.
ResultSet rows(const QList<QVariantList>& values) {
    ResultSet r;
    r.columns = {"A", "B", "C", "D", "E"};
    r.rows = values;
    return r;
}

// How the scripted server stands: the lock free or held by kSomeone, and what fails.
struct Server {
    bool held = false;
    QString lockFails;    // taking the lock fails with this message
    QString holderFails;  // reading the holder fails with this message
    bool mayLock = true;  // Oracle: DBMS_LOCK is listed for the user

    // Failures are checked first, so a failing lock or holder statement throws before any answer.
    // sp_getapplock returns -1 when the lock is not granted and 0 when it is. A held Oracle lock
    // raises an ORA-20731 error. Oracle's holder row gives "4242:5120" and a full program path,
    // and the tests expect process 4242 and "quorvane-cli". Statements not listed get an empty
    // result.
    bool operator()(const QString& sql, const Params&, ResultSet& out) const {
        if ((sql == kAppLock || sql.contains(kOracleRequest)) && !lockFails.isEmpty())
            throw systemError(lockFails);
        if ((sql.contains(kAppLockHolder) || sql.contains(kOracleHolder)) && !holderFails.isEmpty())
            throw systemError(holderFails);
        if (sql == kAppLock)
            out = rows({{held ? -1 : 0}});
        else if (sql == kAppLockTest)
            out = rows({{held ? 0 : 1}});
        else if (sql.contains(kOracleRequest) && held)
            throw systemError("ORA-20731: Quorvane run lock held\nORA-06512: at line 1");
        else if (sql.contains(kAppLockHolder))
            out = rows({{"estacao-7", 4242, "quorvane-cli", kSince, "QUORVANE"}});
        else if (sql.contains(kOracleHolder))
            out =
                rows(held ? QList<QVariantList>{{"estacao-7", "4242:5120",
                                                 "C:\\Quorvane\\quorvane-cli", kSince, "QUORVANE"}}
                          : QList<QVariantList>{});
        else if (sql.contains(kOracleMayLock))
            out = rows({{mayLock ? 1 : 0}});
        else
            out = rows({});
        return true;
    }
};

Server freeLock() {
    return {};
}
// holderFails only has an effect while the lock is held, because the holder is read only then.
Server heldLock(const QString& holderFails = {}) {
    Server s;
    s.held = true;
    s.holderFails = holderFails;
    return s;
}
// With lockFails set, both SQL Server's sp_getapplock and Oracle's DBMS_LOCK.REQUEST throw with
// that message.
Server failing(const QString& lockFails, const QString& holderFails = {}) {
    Server s;
    s.lockFails = lockFails;
    s.holderFails = holderFails;
    return s;
}
// Only the Oracle check for DBMS_LOCK reads mayLock, so this only changes what lookAtLock reports
// on Oracle.
Server withoutRight() {
    Server s;
    s.mayLock = false;
    return s;
}

// The run's session on one scripted server, the lock's own session on another.
struct Servers {
    // Both factories get the same handler. The run's session is opened and its events are then
    // cleared, so any later event on runFactory means the lock code used the run's session.
    Servers(DatabaseKind kind, const Server& server) {
        run.kind = kind;
        lockFactory->server().handler = server;
        runFactory->server().handler = server;
        run.connection.request.database = "x";
        run.connection.open();
        runFactory->server().events.clear();
    }
    // A held lock is tried once, unless a wait of `totalMs` ends by an interruption after the
    // first pause.
    RunLockOutcome take(int totalMs = 0) {
        LockWait wait;
        wait.totalMs = totalMs;
        // pause only counts calls, and interrupted turns true after the first pause. A 60000 ms
        // wait therefore makes exactly one pause.
        wait.pause = [this](int) { ++pauses; };
        wait.interrupted = [this] { return pauses > 0; };
        // The holder this run announces has no user, unlike kSomeone.
        return lockDatabaseForRun(run, lockFactory, {"servidor", 99, "quorvane", kSince, {}}, wait);
    }
    QStringList lockStatements() const { return lockFactory->server().executed(); }
    std::shared_ptr<ScriptedFactory> lockFactory = std::make_shared<ScriptedFactory>();
    std::shared_ptr<ScriptedFactory> runFactory = std::make_shared<ScriptedFactory>();
    // Members are built in declaration order, so runFactory already exists when run is constructed
    // from it.
    DatabaseSession run{runFactory};
    int pauses = 0;
};

// A statement touches a table when it contains one of these words in any case, unless it reads the
// system sources V$, sys. or ALL_OBJECTS. For example, kOracleHolder contains "FROM V$" and
// passes. Any "INTO " outside those sources counts as touching a table.
bool touchesATable(const QString& sql) {
    for (const char* verb : {"FROM GER_", "INTO ", "UPDATE ", "DELETE "})
        if (sql.contains(verb, Qt::CaseInsensitive) && !sql.contains("FROM V$") &&
            !sql.contains("FROM sys.") && !sql.contains("FROM ALL_OBJECTS"))
            return true;
    return false;
}

enum class Expect { Taken, HeldNamed, HeldUnnamed, Problem, NotOffered };

// No LockWait time is given, so each held case sends its lock statement once and reports the
// holder at once.
TEST(RunLock, EachSystemTakesItOrNamesTheHolderOrGoesOnWithout) {
    struct Case {
        const char* name;
        DatabaseKind kind;
        Server server;
        Expect expect;
        QString sent;  // the statement that takes the lock; empty: no lock session at all
    };
    const Case cases[] = {
        {"SQL Server, free", DatabaseKind::SqlServer, freeLock(), Expect::Taken, kAppLock},
        {"SQL Server, held", DatabaseKind::SqlServer, heldLock(), Expect::HeldNamed, kAppLock},
        {"SQL Server, held, holder unreadable", DatabaseKind::SqlServer,
         heldLock("VIEW SERVER STATE permission was denied"), Expect::HeldUnnamed, kAppLock},
        {"SQL Server, refused", DatabaseKind::SqlServer,
         failing("Could not find stored procedure 'sp_getapplock'."), Expect::Problem, kAppLock},
        {"Oracle, free", DatabaseKind::Oracle, freeLock(), Expect::Taken, kOracleRequest},
        {"Oracle, held", DatabaseKind::Oracle, heldLock(), Expect::HeldNamed, kOracleRequest},
        {"Oracle, held, holder unreadable", DatabaseKind::Oracle,
         heldLock("ORA-00942: table or view does not exist"), Expect::HeldUnnamed, kOracleRequest},
        {"Oracle, no right to DBMS_LOCK", DatabaseKind::Oracle,
         failing("ORA-06550: line 1, column 28:\nPLS-00201: identifier 'DBMS_LOCK' must be "
                 "declared"),
         Expect::Problem, kOracleRequest},
        {"DB2", DatabaseKind::Db2, freeLock(), Expect::NotOffered, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Servers s(c.kind, c.server);
        const RunLockOutcome outcome = s.take();
        // The outcome owns a lock only when it was taken; a held lock fills heldBy instead.
        EXPECT_EQ(outcome.lock != nullptr, c.expect == Expect::Taken);
        EXPECT_EQ(outcome.heldBy.has_value(),
                  c.expect == Expect::HeldNamed || c.expect == Expect::HeldUnnamed);
        if (c.expect == Expect::HeldNamed) {
            EXPECT_EQ(outcome.heldBy->host, kSomeone.host);
            EXPECT_EQ(outcome.heldBy->processId, kSomeone.processId);
            EXPECT_EQ(outcome.heldBy->program, kSomeone.program);
            EXPECT_EQ(outcome.heldBy->since, kSomeone.since);
            EXPECT_EQ(outcome.heldBy->user, kSomeone.user);
        }
        if (c.expect == Expect::HeldUnnamed) {
            // A holder that cannot be read still marks the lock as held, with every field of
            // LockHolder left empty.
            EXPECT_EQ(*outcome.heldBy, LockHolder{});
        }
        EXPECT_EQ(!outcome.problem.isEmpty(), c.expect == Expect::Problem);
        if (c.expect == Expect::Problem) {
            // The problem text keeps the driver's own message, such as the missing procedure or
            // the undeclared DBMS_LOCK.
            EXPECT_TRUE(outcome.problem.contains(c.server.lockFails))
                << outcome.problem.toStdString();
        }
        EXPECT_EQ(outcome.offered, c.expect != Expect::NotOffered);
        // unavailable() is true both for a failed attempt and for a system that offers no lock, as
        // with DB2, so callers can treat the two alike.
        EXPECT_EQ(outcome.unavailable(),
                  c.expect == Expect::Problem || c.expect == Expect::NotOffered);

        const QStringList sent = s.lockStatements();
        if (c.sent.isEmpty())
            EXPECT_EQ(s.lockFactory->server().events.size(), 0);
        else {
            // filter matches by substring. Exactly one match shows the held lock was tried only
            // once.
            EXPECT_TRUE(sent.filter(c.sent).size() == 1) << sent.join('\n').toStdString();
            // The lock's own session reaches the run's database.
            EXPECT_EQ(s.lockFactory->server().events.at(0).request.database, "x");
        }
        for (const QString& sql : sent) EXPECT_FALSE(touchesATable(sql)) << sql.toStdString();
        EXPECT_EQ(s.runFactory->server().events.size(), 0) << "the run's session is left alone";
        // No transaction is begun on the lock session; the locks are session-owned.
        EXPECT_EQ(s.lockFactory->server().count(ScriptedEvent::Kind::Begin), 0);
    }
}

// The session that holds the lock ends with it; one that found it held is closed at once.
TEST(RunLock, TheLockEndsWithItsSession) {
    // A session that found the lock held is closed before take() returns. A session that took the
    // lock closes only when outcome.lock is reset.
    for (const bool held : {false, true}) {
        Servers s(DatabaseKind::SqlServer, held ? heldLock() : freeLock());
        RunLockOutcome outcome = s.take();
        EXPECT_EQ(s.lockFactory->server().count(ScriptedEvent::Kind::Close), held ? 1 : 0);
        outcome.lock.reset();
        EXPECT_EQ(s.lockFactory->server().count(ScriptedEvent::Kind::Close), 1);
    }
}

// A signal ends the wait for a held lock at once, however long it would have lasted.
TEST(RunLock, AnInterruptionEndsTheWait) {
    // Oracle is scripted as held, and the 60 s wait is cut short by the interruption after the
    // first pause.
    Servers s(DatabaseKind::Oracle, heldLock());
    const RunLockOutcome outcome = s.take(60000);
    EXPECT_TRUE(outcome.interrupted);
    EXPECT_FALSE(outcome.lock);
    // An interrupted wait reports neither a lock nor a holder, only the interruption.
    EXPECT_FALSE(outcome.heldBy);
    EXPECT_EQ(s.pauses, 1);
}

// lookAtLock uses the run's own session (runFactory), and no lock statement may appear in what it
// sends. On Oracle without the right to DBMS_LOCK the lock is not offered. When V$ cannot be read,
// the lock is still offered, no holder is given and the error text is set in unreadable.
TEST(RunLock, LookingAtTheLockTakesNothing) {
    struct Case {
        const char* name;
        DatabaseKind kind;
        Server server;
        bool held;
        bool offered;
        bool unreadable;
    };
    const Case cases[] = {
        {"SQL Server, free", DatabaseKind::SqlServer, freeLock(), false, true, false},
        {"SQL Server, held", DatabaseKind::SqlServer, heldLock(), true, true, false},
        {"Oracle, free", DatabaseKind::Oracle, freeLock(), false, true, false},
        {"Oracle, held", DatabaseKind::Oracle, heldLock(), true, true, false},
        {"Oracle, no right to DBMS_LOCK", DatabaseKind::Oracle, withoutRight(), false, false,
         false},
        {"Oracle, V$ unreadable", DatabaseKind::Oracle,
         failing({}, "ORA-00942: table or view does not exist"), false, true, true},
        {"DB2", DatabaseKind::Db2, freeLock(), false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Servers s(c.kind, c.server);
        const LockLook look = lookAtLock(s.run);
        EXPECT_EQ(look.holder.has_value(), c.held);
        if (c.held) {
            EXPECT_EQ(look.holder->program, "quorvane-cli");
        }
        EXPECT_EQ(look.offered, c.offered);
        EXPECT_EQ(!look.unreadable.isEmpty(), c.unreadable);
        for (const QString& sql : s.runFactory->server().executed()) {
            EXPECT_FALSE(touchesATable(sql)) << sql.toStdString();
            EXPECT_FALSE(sql.contains("sp_getapplock") || sql.contains("DBMS_LOCK.REQUEST"));
        }
    }
}

// The holder's own words fit Firebird's context variable and are read back; the rest of a
// cut-off text is ignored.
TEST(RunLock, HolderTextIsReadBack) {
    // The time has milliseconds and a UTC offset of -3 h, so the round trip must keep both
    // exactly.
    const LockHolder me{
        "estacao-7",
        4242,
        "quorvane-cli",
        QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 42), Qt::OffsetFromUTC, -10800),
        {}};
    const LockHolder read = parseLockHolder(lockHolderText(me));
    EXPECT_EQ(read.host, me.host);
    EXPECT_EQ(read.processId, me.processId);
    EXPECT_EQ(read.program, me.program);
    EXPECT_EQ(read.since, me.since);
    // Lines without '=' and unknown lines are skipped, so from this text only the host "x" is
    // read.
    EXPECT_EQ(parseLockHolder("garbage\nhost=x\npid"), (LockHolder{"x", 0, {}, {}, {}}));
}

}  // namespace
}  // namespace qv::db
