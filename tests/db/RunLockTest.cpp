// The run lock on every system, through the scripted driver: the statements that taking it,
// finding it taken and reading its holder send, and the holder row's text.

#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "db/RunLock.h"
#include "support/ScriptedBackend.h"

namespace qv::db {
namespace {

const QString kHolderRow = "{QUORVANE:EXECUCAO}";
const QString kCountHolder =
    "SELECT COUNT(*) AS N FROM GER_SQL_EXECUTADO WHERE GUID_SQL = '{QUORVANE:EXECUCAO}'";
const QString kCountLock =
    "SELECT COUNT(*) AS N FROM GER_SQL_EXECUTADO WHERE GUID_SQL = '{QUORVANE:RESERVA}'";
const QString kReadHolder =
    "SELECT SQL_EXECUTADO FROM GER_SQL_EXECUTADO WHERE GUID_SQL = '{QUORVANE:EXECUCAO}'";
const QString kWriteHolder =
    "UPDATE GER_SQL_EXECUTADO SET SQL_EXECUTADO = :HOLDER, DTA_EXECUCAO = :SINCE WHERE "
    "GUID_SQL = '{QUORVANE:EXECUCAO}'";
const QString kInsertLockRow =
    "INSERT INTO GER_SQL_EXECUTADO (GUID_SQL, SQL_EXECUTADO, DTA_EXECUCAO) VALUES "
    "('{QUORVANE:RESERVA}', :HOLDER, :SINCE)";
const QString kInsertHolderRow =
    "INSERT INTO GER_SQL_EXECUTADO (GUID_SQL, SQL_EXECUTADO, DTA_EXECUCAO) VALUES "
    "('{QUORVANE:EXECUCAO}', :HOLDER, :SINCE)";
const QString kTurn =
    "UPDATE GER_SQL_EXECUTADO SET DTA_EXECUCAO = DTA_EXECUCAO WHERE GUID_SQL = "
    "'{QUORVANE:EXECUCAO}'";
const QString kAlive = "SELECT COUNT(*) AS N FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID";
const QString kAttachment = "SELECT CURRENT_CONNECTION AS ID FROM RDB$DATABASE";
const QString kAppLock =
    "SET NOCOUNT ON; DECLARE @r int; EXEC @r = sp_getapplock @Resource = N'Quorvane "
    "GER_SQL_EXECUTADO', @LockMode = 'Exclusive', @LockOwner = 'Session', @LockTimeout = 0; "
    "SELECT @r AS RESULTADO";
const QString kAppLockTest =
    "SELECT APPLOCK_TEST('public', N'Quorvane GER_SQL_EXECUTADO', 'Exclusive', 'Session') AS "
    "LIVRE";
const QString kOracleLockRow =
    "SELECT GUID_SQL FROM GER_SQL_EXECUTADO WHERE GUID_SQL = '{QUORVANE:RESERVA}' FOR UPDATE "
    "NOWAIT";
const QString kDb2LockRow =
    "SELECT GUID_SQL FROM GER_SQL_EXECUTADO WHERE GUID_SQL = '{QUORVANE:RESERVA}' WITH RS USE "
    "AND KEEP UPDATE LOCKS";
const QString kUr = " WITH UR";

LockHolder someone(const QString& session = {}) {
    return {"estacao-7", 4242, "quorvane-cli",
            QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 42), Qt::OffsetFromUTC, -10800), session};
}

LockHolder me() {
    return {"servidor", 99, "quorvane", QDateTime(QDate(2024, 3, 5), QTime(15, 0)), {}};
}

ResultSet rows(const QList<QVariantList>& values, qint64 affected = 0) {
    ResultSet r;
    r.columns = {"V"};
    r.rows = values;
    r.rowsAffected = affected;
    return r;
}

// What a server answers: the lock's rows exist, the holder row holds `holder`, and the lock is
// free unless `held`.
struct Answers {
    bool held = false;
    bool rowsExist = true;
    QString holder;

    bool operator()(const QString& sql, const Params&, ResultSet& out) const {
        if (sql.startsWith("SELECT COUNT(*) AS N FROM GER_SQL_EXECUTADO"))
            out = rows({{rowsExist ? 1 : 0}});
        else if (sql == kAttachment)
            out = rows({{12}});
        else if (sql == kTurn)
            out = rows({}, 1);
        else if (sql.startsWith(kReadHolder))
            out = rows({{holder}});
        else if (sql == kAlive || sql == kAppLockTest)
            out = rows({{held ? (sql == kAlive ? 1 : 0) : (sql == kAlive ? 0 : 1)}});
        else if (sql == kAppLock)
            out = rows({{held ? -1 : 0}});
        else if (sql == kOracleLockRow || sql == kDb2LockRow) {
            if (held)
                throw DbError(sql == kOracleLockRow
                                  ? "ORA-00054: resource busy and acquire with NOWAIT specified"
                                  : "SQL0911N The current transaction has been rolled back "
                                    "because of a deadlock or timeout. Reason code \"68\". "
                                    "SQLSTATE=40001");
            out = rows({{kHolderRow}});
        } else {
            out = rows({}, 1);
        }
        return true;
    }
};

QStringList eventsOf(const ScriptedServer& server) {
    QStringList out;
    for (const ScriptedEvent& e : server.events) {
        switch (e.kind) {
            case ScriptedEvent::Kind::Open:
                out << "open";
                break;
            case ScriptedEvent::Kind::Close:
                out << "close";
                break;
            case ScriptedEvent::Kind::Begin:
                out << "begin";
                break;
            case ScriptedEvent::Kind::Commit:
                out << "commit";
                break;
            case ScriptedEvent::Kind::Rollback:
                out << "rollback";
                break;
            default:
                out << e.text;
        }
    }
    return out;
}

// A run's session on one scripted server, the lock's own session on another.
struct Servers {
    explicit Servers(DatabaseKind kind, const Answers& answers) {
        run.kind = kind;
        lockFactory->server().handler = answers;
        runFactory->server().handler = answers;
        run.connection.profile.driverName = "scripted";
        run.connection.params = {"DataBase=x", "WaitOnLocks=True"};
        run.connection.open();
        runFactory->server().events.clear();
    }
    RunLockOutcome take(int patienceMs = 0) {
        return lockDatabaseForRun(run, lockFactory, me(), {patienceMs, 1},
                                  [this](int) { ++pauses; });
    }
    std::shared_ptr<ScriptedFactory> lockFactory = std::make_shared<ScriptedFactory>();
    std::shared_ptr<ScriptedFactory> runFactory = std::make_shared<ScriptedFactory>();
    DatabaseSession run{runFactory};
    int pauses = 0;
};

TEST(RunLock, StatementsOfEachSystem) {
    const QString someoneText = lockHolderText(someone("77"));
    struct Case {
        const char* name;
        DatabaseKind kind;
        Answers answers;
        bool taken;
        QStringList lockSession;  // what the lock's own session sends; closed unless taken
        QStringList runSession;   // what the run's session sends
    };
    const Case cases[] = {
        {"Firebird, free",
         DatabaseKind::Firebird,
         {},
         true,
         {"open", kAttachment, kCountHolder, "begin", kTurn, kReadHolder, kWriteHolder, "commit"},
         {}},
        {"Firebird, claimed by a live attachment",
         DatabaseKind::Firebird,
         {true, true, someoneText},
         false,
         {"open", kAttachment, kCountHolder, "begin", kTurn, kReadHolder, kAlive, "rollback",
          "close"},
         {}},
        {"Firebird, claimed by an attachment that has gone",
         DatabaseKind::Firebird,
         {false, true, someoneText},
         true,
         {"open", kAttachment, kCountHolder, "begin", kTurn, kReadHolder, kAlive, kWriteHolder,
          "commit"},
         {}},
        {"SQL Server, free",
         DatabaseKind::SqlServer,
         {},
         true,
         {"open", "SET LANGUAGE 'Brazilian'", "SET LOCK_TIMEOUT 0", kAppLock, kCountHolder,
          kWriteHolder},
         {}},
        {"SQL Server, held",
         DatabaseKind::SqlServer,
         {true, true, someoneText},
         false,
         {"open", "SET LANGUAGE 'Brazilian'", "SET LOCK_TIMEOUT 0", kAppLock, kReadHolder, "close"},
         {}},
        {"Oracle, free, rows made first",
         DatabaseKind::Oracle,
         {false, false, {}},
         true,
         {"open", kCountLock, kInsertLockRow, kCountHolder, kInsertHolderRow, "begin",
          kOracleLockRow},
         {kWriteHolder}},
        {"Oracle, held",
         DatabaseKind::Oracle,
         {true, true, someoneText},
         false,
         {"open", kCountLock, kCountHolder, "begin", kOracleLockRow, "rollback", kReadHolder,
          "close"},
         {}},
        {"DB2, free",
         DatabaseKind::Db2,
         {},
         true,
         {"open", "SET CURRENT LOCK TIMEOUT NOT WAIT", kCountLock + kUr, kCountHolder + kUr,
          "begin", kDb2LockRow},
         {kWriteHolder}},
        {"DB2, held",
         DatabaseKind::Db2,
         {true, true, someoneText},
         false,
         {"open", "SET CURRENT LOCK TIMEOUT NOT WAIT", kCountLock + kUr, kCountHolder + kUr,
          "begin", kDb2LockRow, "rollback", kReadHolder + kUr, "close"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Servers s(c.kind, c.answers);
        const RunLockOutcome outcome = s.take();
        EXPECT_EQ(outcome.problem, "");
        EXPECT_EQ(eventsOf(s.lockFactory->server()), c.lockSession);
        // Its own session, which never waits on a lock (one of its own run's included).
        EXPECT_EQ(s.lockFactory->server().events.first().lines,
                  (QStringList{"DataBase=x", "WaitOnLocks=False"}));
        EXPECT_EQ(eventsOf(s.runFactory->server()), c.runSession);
        ASSERT_EQ(outcome.lock != nullptr, c.taken);
        ASSERT_EQ(outcome.heldBy.has_value(), !c.taken);
        if (!c.taken) {
            EXPECT_TRUE(*outcome.heldBy == someone("77"));
            continue;
        }
        // The holder row names this run; Firebird's with its attachment.
        const QList<ScriptedEvent>& writes =
            (c.runSession.isEmpty() ? s.lockFactory : s.runFactory)->server().events;
        const auto write = std::find_if(writes.begin(), writes.end(), [](const ScriptedEvent& e) {
            return e.text == kWriteHolder;
        });
        ASSERT_NE(write, writes.end());
        LockHolder written = me();
        if (c.kind == DatabaseKind::Firebird) written.session = "12";
        EXPECT_EQ(write->params.first().second.toString(), lockHolderText(written));
    }
}

TEST(RunLock, ATieIsTriedAgainAndAMissingLedgerIsAProblem) {
    // Another run's turn on the holder row: tried again after a pause, then taken.
    Servers tie(DatabaseKind::Firebird, {});
    int turns = 0;
    tie.lockFactory->server().handler = [&turns](const QString& sql, const Params& p,
                                                 ResultSet& out) {
        if (sql == kTurn && ++turns == 1)
            throw DbError(
                "lock conflict on no wait transaction\ndeadlock\nupdate conflicts with "
                "concurrent update");
        return Answers{}(sql, p, out);
    };
    const RunLockOutcome taken = tie.take(60000);
    EXPECT_NE(taken.lock, nullptr);
    EXPECT_EQ(tie.pauses, 1);
    EXPECT_EQ(eventsOf(tie.lockFactory->server()).count("rollback"), 1);

    // Still held when the patience runs out: named, without a holder row to go by.
    Servers held(DatabaseKind::Oracle, {true, true, {}});
    const RunLockOutcome outcome = held.take(0);
    ASSERT_TRUE(outcome.heldBy);
    EXPECT_EQ(outcome.heldBy->host, "");

    Servers missing(DatabaseKind::Firebird, {});
    missing.lockFactory->server().failContaining("GER_SQL_EXECUTADO",
                                                 "Table unknown\nGER_SQL_EXECUTADO");
    const RunLockOutcome none = missing.take(60000);
    EXPECT_EQ(none.lock, nullptr);
    EXPECT_FALSE(none.heldBy);
    EXPECT_EQ(none.problem, "Table unknown\nGER_SQL_EXECUTADO");
    EXPECT_EQ(missing.pauses, 0);
}

TEST(RunLock, FindLockHolderReadsWithoutTakingIt) {
    const QString someoneText = lockHolderText(someone("77"));
    struct Case {
        DatabaseKind kind;
        QStringList sent;
    };
    const Case cases[] = {
        {DatabaseKind::Firebird, {kReadHolder, kAlive}},
        {DatabaseKind::SqlServer, {kAppLockTest, kReadHolder}},
        {DatabaseKind::Oracle, {"begin", kOracleLockRow, "rollback", kReadHolder}},
        {DatabaseKind::Db2,
         {"SET CURRENT LOCK TIMEOUT NOT WAIT", "begin", kDb2LockRow, "rollback",
          "SET CURRENT LOCK TIMEOUT NULL", kReadHolder + kUr}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        for (const bool held : {true, false}) {
            Servers s(c.kind, {held, true, someoneText});
            const std::optional<LockHolder> holder = findLockHolder(s.run);
            EXPECT_EQ(holder.has_value(), held);
            if (held) {
                EXPECT_TRUE(*holder == someone("77"));
                EXPECT_EQ(eventsOf(s.runFactory->server()), c.sent);
            }
        }
    }
}

TEST(RunLock, StepsAsideAroundALedgerStatementAndNamesWhoTookIt) {
    Servers s(DatabaseKind::Oracle, {});
    RunLockOutcome outcome = s.take();
    ASSERT_NE(outcome.lock, nullptr);
    s.lockFactory->server().events.clear();
    outcome.lock->stepAside();
    EXPECT_EQ(eventsOf(s.lockFactory->server()), QStringList{"rollback"});
    outcome.lock->stepBack(s.run);
    EXPECT_EQ(eventsOf(s.lockFactory->server()),
              (QStringList{"rollback", kCountLock, kCountHolder, "begin", kOracleLockRow}));

    // Meanwhile another run took it: named.
    outcome.lock->stepAside();
    s.lockFactory->server().handler = Answers{true, true, lockHolderText(someone())};
    try {
        outcome.lock->stepBack(s.run);
        ADD_FAILURE() << "the lock was lost";
    } catch (const RunLockLost& e) {
        EXPECT_TRUE(e.holder() == someone());
    }
}

TEST(RunLock, HolderTextAndReservedRowsFitTheLedger) {
    const LockHolder holder = someone("77");
    const QString text = lockHolderText(holder);
    EXPECT_EQ(
        text,
        "host=estacao-7\npid=4242\nprogram=quorvane-cli\nsince=2024-03-05T14:07:09.042-03:00\n"
        "session=77");
    EXPECT_TRUE(parseLockHolder(text) == holder);
    EXPECT_TRUE(parseLockHolder("pid=1\nunknown=x\nhost = a \n") ==
                (LockHolder{"a", 1, {}, {}, {}}));
    EXPECT_FALSE(parseLockHolder(""));
    EXPECT_FALSE(parseLockHolder("an enciphered statement"));

    for (const QString& guid : {kHolderRowGuid, kLockRowGuid}) EXPECT_LE(guid.size(), 36);
}

}  // namespace
}  // namespace qv::db
