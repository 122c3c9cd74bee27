// The Firebird backend against a real embedded database.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

#include "common/QtPrinters.h"
#include "db/QtBackend.h"
#include "db/QtSqlBackend.h"
#include "db/firebird/CreateDatabase.h"
#include "db/firebird/FirebirdBackend.h"
#include "db/firebird/FirebirdLock.h"
#include "db/firebird/Placeholders.h"
#include "db/sql/Connection.h"
#include "support/FirebirdFixture.h"

namespace qv::db {
namespace {

using test::FirebirdDatabase;

// Each test gets a new embedded database and a connection opened on it. Tests create their own
// tables.
class FirebirdBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        connection.request = test::firebirdRequest(database.path());
        connection.open();
    }

    // This returns execSQL's count of affected rows. The tests below show -1 for DDL and 0 for an
    // update that matches nothing.
    qint64 exec(const QString& sql) {
        DataSet ds(connection);
        ds.setCommandText(sql);
        return ds.execSQL();
    }

    // This skips DataSet and asks the backend directly. It returns the first field of the first
    // row, or an invalid QVariant when there are no rows.
    QVariant scalar(const QString& sql) {
        const ResultSet r = connection.backend().execute(sql, {});
        return r.rows.isEmpty() ? QVariant() : r.rows.first().first();
    }

    FirebirdDatabase database;
    Connection connection{qtBackendFactory()};
};

// Runs `run` with standard error sent to a file and returns what it printed.
template <typename Run>
QByteArray stderrOf(Run run) {
    QTemporaryFile capture;
    capture.open();
    // Flushing before the swap keeps output already buffered in stderr from being written into the
    // capture file.
    std::fflush(stderr);
    // The original descriptor 2 is saved so it can be restored after the run.
    const int saved = ::dup(2);
    ::dup2(capture.handle(), 2);
    run();
    // A second flush pushes whatever run() buffered into the capture file before descriptor 2
    // points back to the terminal.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    QFile read(capture.fileName());
    read.open(QIODevice::ReadOnly);
    return read.readAll();
}

TEST_F(FirebirdBackendTest, DatabaseIsUtf8AndKeepsAccentedText) {
    // The database character set must be UTF8. Trimming removes the padding that the catalog's
    // fixed-width field adds.
    EXPECT_EQ(scalar("select trim(rdb$character_set_name) from rdb$database").toString(), "UTF8");
    exec("create table T (S varchar(20), C char(10))");
    DataSet ins(connection);
    ins.setCommandText("insert into T (S, C) values (:S, 'ação')");
    ins.setParam("S", QString::fromUtf8("Versão ñ"));
    EXPECT_EQ(ins.execSQL(), 1);
    DataSet ds(connection);
    ds.setCommandText("select S, C from T");
    ds.open();
    EXPECT_EQ(ds.fieldByName("S").asString(), QString::fromUtf8("Versão ñ"));
    // C is declared CHAR(10), so the stored value is padded to ten characters. The comparison only
    // passes because reading the field drops that padding.
    EXPECT_EQ(ds.fieldByName("C").asString(), QString::fromUtf8("ação"));  // padding removed
}

// The engine refuses these only when the transaction commits; the statement must fail, and
// its transaction must not keep the table locked.
TEST_F(FirebirdBackendTest, CommitTimeDdlFailureIsReportedAndReleasesTheTable) {
    // Each case lists setup statements that make the later DDL invalid: a null row blocks SET NOT
    // NULL, and duplicate values block a unique index.
    struct Case {
        QStringList setup;
        const char* failing;
    };
    const Case cases[] = {
        {{"insert into T (A) values (null)"}, "alter table T alter A set not null"},
        {{"insert into T (A) values (1)", "insert into T (A) values (1)"},
         "create unique index UX_T on T (A)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        exec("create table T (A integer)");
        for (const QString& sql : c.setup) exec(sql);
        // The refusal arrives when the DDL's transaction commits, yet it must still reach the
        // caller as an Error.
        EXPECT_THROW(exec(c.failing), Error);
        QElapsedTimer timer;
        timer.start();
        exec("alter table T add B integer");
        // The ALTER must finish within 3 seconds. A lock left behind by the failed DDL's
        // transaction would make it wait on the table.
        EXPECT_LT(timer.elapsed(), 3000);
        // This checks that column B was really added, by looking it up in the system table
        // rdb$relation_fields.
        EXPECT_EQ(scalar("select count(*) from rdb$relation_fields where rdb$relation_name = 'T' "
                         "and rdb$field_name = 'B'")
                      .toInt(),
                  1);
        connection.close();  // nothing left open: the attachment closes and opens again
        connection.open();
        // The table is dropped so that the next case can create a fresh T.
        exec("drop table T");
    }
}

TEST_F(FirebirdBackendTest, RowCountsAndNothingOnStandardError) {
    // DDL reports -1 rows. Standard error is captured around this statement and around the update
    // below, and both must print nothing.
    QByteArray printed = stderrOf([&] { EXPECT_EQ(exec("create table T (A integer)"), -1); });
    EXPECT_EQ(exec("insert into T (A) values (1)"), 1);
    exec("insert into T (A) values (2)");
    exec("insert into T (A) values (3)");
    // The three rows 1, 2 and 3 become 11, 12 and 13, so the update reports 3. The delete below
    // removes 12 and 13, which gives 2.
    printed += stderrOf([&] { EXPECT_EQ(exec("update T set A = A + 10"), 3); });
    EXPECT_EQ(exec("delete from T where A > 11"), 2);
    // A condition that matches no row gives 0, not the -1 reported for DDL.
    EXPECT_EQ(exec("update T set A = 0 where 1 = 0"), 0);
    EXPECT_TRUE(printed.isEmpty()) << printed.constData();
}

// Rows read are not rows affected, whichever way Firebird is reached.
TEST(FirebirdRowCounts, QueriesAffectNoRowsOnEitherBackend) {
    FirebirdDatabase database;
    database.exec({"create table T (A integer)", "insert into T values (1)",
                   "insert into T values (2)", "insert into T values (3)"});
    // The same cases run on the native Firebird backend and on the Qt SQL QIBASE driver.
    std::unique_ptr<Backend> backends[] = {
        std::make_unique<firebird::FirebirdBackend>(),
        std::make_unique<QtSqlBackend>(QtDriverChoice{DatabaseKind::Firebird, "QIBASE", {}, {}})};
    // Selects, including count(*), must report 0 affected rows, however many rows they read.
    const std::pair<const char*, qint64> cases[] = {{"select A from T", 0},
                                                    {"select count(*) from T", 0},
                                                    {"update T set A = A", 3},
                                                    {"delete from T where A = 3", 1}};
    for (auto& backend : backends) {
        backend->open(test::firebirdRequest(database.path()));
        for (const auto& [sql, affected] : cases) {
            const ResultSet r = backend->execute(sql, {});
            EXPECT_EQ(r.rowsAffected, affected) << sql;
        }
        // The row deleted by the last case is inserted again, so the next backend starts with
        // three rows and its update again reports 3.
        backend->execute("insert into T values (3)", {});
        backend->close();
    }
}

// The engine recurses once per level of nesting; on an ordinary thread's stack these kill the
// process. Its own error must come back instead, and the connection must go on.
QString nestedConditions(const QString& head, int depth) {
    // For example, a depth of 2 gives head + " where 1 = 1 and 1 = 1 and 1 = 1", which is one more
    // condition than the depth.
    QString sql = head + " where 1 = 1";
    for (int i = 0; i < depth; ++i) sql += " and 1 = 1";
    return sql;
}

TEST_F(FirebirdBackendTest, DeeplyNestedStatementFailsWithTheEnginesOwnError) {
    try {
        exec(nestedConditions("select 1 from rdb$database", 100'000));
        FAIL() << "a statement nested 100,000 deep ran";
    } catch (const Error& e) {
        // arg(0) carries the engine's message text, which must name the engine's own limit.
        EXPECT_TRUE(e.arg(0).contains("size of optimizer block exceeded")) << e.what();
    }
    // A query that follows the failure must still run on the same connection.
    EXPECT_EQ(scalar("select 7 from rdb$database").toInt(), 7);
}

// A short statement can reach a deep expression too: through a view, committed by a COMMIT.
TEST_F(FirebirdBackendTest, ShortStatementsOverADeepViewFailWithTheEnginesOwnError) {
    // A transaction is opened so that the COMMIT statement below commits the view definition.
    ASSERT_TRUE(connection.startTransaction().has_value());
    // The view is 60,000 conditions deep while the select on it is short. The select must fail
    // with an Error and the connection must stay usable.
    exec(nestedConditions("create view V (A) as select 1 from rdb$database", 60'000));
    exec("commit");
    EXPECT_THROW(exec("select count(*) from V"), Error);
    EXPECT_EQ(scalar("select 7 from rdb$database").toInt(), 7);
}

TEST_F(FirebirdBackendTest, FieldsReadAsTextIntegerFloatAndDateTime) {
    exec(
        "create table T (I integer, N numeric(10,2), V varchar(10), D date, TS timestamp, "
        "B blob sub_type text, Z integer)");
    exec(
        "insert into T values (42, 12.5, 'x', '2024-02-29', '2024-03-01 23:30:15', 'long text', "
        "null)");
    DataSet ds(connection);
    // The spaces around the command text must not affect it.
    ds.setCommandText("  select * from T  ");
    ds.open();
    ASSERT_FALSE(ds.eof());
    EXPECT_EQ(ds.fieldByName("I").asInteger(), 42);
    EXPECT_EQ(ds.fieldByName("I").asString(), "42");
    EXPECT_DOUBLE_EQ(ds.fieldByName("N").asFloat(), 12.5);
    EXPECT_EQ(ds.fieldByName("V").asString(), "x");
    // A DATE field reads back as that day at midnight.
    EXPECT_EQ(ds.fieldByName("D").asDateTime(), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    EXPECT_EQ(ds.fieldByName("TS").asDateTime(), QDateTime(QDate(2024, 3, 1), QTime(23, 30, 15)));
    EXPECT_EQ(ds.fieldByName("B").asString(), "long text");
    EXPECT_TRUE(ds.fieldByName("Z").isNull());
    // A null integer field reports isNull, and it reads as 0 through asInteger.
    EXPECT_EQ(ds.fieldByName("Z").asInteger(), 0);
    ds.next();
    EXPECT_TRUE(ds.eof());
}

TEST_F(FirebirdBackendTest, ParametersByNameOfEveryKind) {
    exec(
        "create table T (I integer, F double precision, S varchar(40), TS timestamp, B blob "
        "sub_type text)");
    DataSet ins(connection);
    ins.setCommandText("insert into T values (:I, :F, :S, :TS, :B)");
    ins.setParam("I", 7);
    ins.setParam("F", 2.25);
    // The value holds a quote and a colon name. Being a bound value, it is stored as text
    // unchanged.
    ins.setParam("S", "it's :NOT_A_PARAM");
    ins.setParam("TS", QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)));
    // 40,000 characters are bound to the text blob and read back at full length below.
    ins.setParam("B", QString(40000, QChar('b')));
    EXPECT_EQ(ins.execSQL(), 1);
    DataSet ds(connection);
    // ':NOT' || :S gives ':NOT_A_PARAM', not the stored "it's :NOT_A_PARAM", so no row may match.
    // The lower-case :i is bound by setParam("i").
    ds.setCommandText("select * from T where I = :i and S = ':NOT' || :S");
    ds.setParam("i", 7);
    ds.setParam("S", "_A_PARAM");
    ds.open();
    EXPECT_TRUE(ds.eof());  // the text in quotes is not a parameter
    // The command text is changed and its parameter set again before reopening the same DataSet.
    ds.setCommandText("select * from T where I = :I");
    ds.setParam("I", 7);
    ds.open();
    ASSERT_FALSE(ds.eof());
    EXPECT_DOUBLE_EQ(ds.fieldByName("F").asFloat(), 2.25);
    EXPECT_EQ(ds.fieldByName("S").asString(), "it's :NOT_A_PARAM");
    EXPECT_EQ(ds.fieldByName("TS").asDateTime(), QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(ds.fieldByName("B").asString().size(), 40000);
}

// The counts trace each step. Row 1 is rolled back, giving 0. Row 2 commits, giving 1. Row 4 is
// committed by the COMMIT statement, giving 2. Row 3 is lost when the connection closes, so the
// count stays 2.
TEST_F(FirebirdBackendTest, TransactionsCommitAndRollBack) {
    exec("create table T (A integer)");
    auto t = connection.startTransaction();
    ASSERT_TRUE(t.has_value());
    EXPECT_TRUE(connection.inTransaction());
    exec("insert into T values (1)");
    EXPECT_THROW(exec("insert into T values ('not a number')"), Error);
    EXPECT_TRUE(connection.inTransaction());  // a failed statement leaves the transaction open
    connection.rollback(*t);
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_EQ(scalar("select count(*) from T").toInt(), 0);

    // A failed statement takes nothing else of the transaction with it: what ran before commits.
    t = connection.startTransaction();
    exec("insert into T values (2)");
    EXPECT_THROW(exec("insert into T values ('not a number')"), Error);
    connection.commit(*t);
    EXPECT_EQ(scalar("select count(*) from T").toInt(), 1);

    // Begun, and ended before anything ran in it.
    t = connection.startTransaction();
    connection.commit(*t);
    t = connection.startTransaction();
    connection.rollback(*t);
    EXPECT_FALSE(connection.inTransaction());

    // A COMMIT statement ends the caller's transaction: the commit was implicit.
    t = connection.startTransaction();
    exec("insert into T values (4)");
    exec("commit");
    EXPECT_FALSE(connection.inTransaction());
    connection.executeDirect("commit");  // outside a transaction it commits its own unit
    EXPECT_EQ(scalar("select count(*) from T").toInt(), 2);

    t = connection.startTransaction();
    exec("insert into T values (3)");
    connection.close();  // rolls back what was not committed
    connection.open();
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_EQ(scalar("select count(*) from T").toInt(), 2);
}

TEST_F(FirebirdBackendTest, ReadOnlyTransactionReadsAndRefusesEveryChange) {
    exec("create table T (A integer)");
    exec("insert into T values (1)");
    // Inside the read-only transaction, reads succeed. Each insert, delete, DDL statement and
    // direct update must raise an Error.
    const auto t = connection.startReadOnlyTransaction();
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(scalar("select count(*) from T").toInt(), 1);
    for (const char* change :
         {"insert into T values (2)", "delete from T", "create table U (B integer)"})
        EXPECT_THROW(exec(change), Error) << change;
    EXPECT_THROW(connection.executeDirect("update T set A = 3"), Error);
    connection.rollback(*t);
    // The sum is still 1, so no refused change took effect.
    EXPECT_EQ(scalar("select sum(A) from T").toInt(), 1);
}

TEST_F(FirebirdBackendTest, DirectExecutionAndProcedureCall) {
    exec("create table T (A integer)");
    connection.executeDirect(
        "create procedure P_ADD (X integer) as declare variable Y integer; begin Y = :X + 1; "
        "insert into T values (:Y); end");
    // Creating a second procedure named P_ADD must fail, even though this one has no parameters.
    EXPECT_THROW(connection.executeDirect("create procedure P_ADD as begin end"), Error);
    StoredProc proc(connection);
    // The argument is written in the procedure name itself. P_ADD(4) inserts 4 + 1, so the row
    // read back is 5.
    proc.storedProcName = "P_ADD(4)";
    proc.execProc();
    EXPECT_EQ(scalar("select A from T").toInt(), 5);
}

TEST(FirebirdOpen, MissingFileGivesTheEngineMessage) {
    QTemporaryDir dir;
    Connection connection(qtBackendFactory());
    // The password is given explicitly so the test can check below that it never appears in the
    // error text.
    connection.request = test::firebirdRequest(dir.filePath("absent.fdb"), "Secret#123");
    try {
        connection.open();
        FAIL() << "opened a missing file";
    } catch (const Error& e) {
        EXPECT_TRUE(e.arg(0).contains("I/O error during \"open\" operation for file")) << e.what();
        EXPECT_FALSE(e.arg(0).contains("Secret#123"));
    }
    // A failed open leaves the connection disconnected.
    EXPECT_FALSE(connection.connected());
}

// A database made for the demo waits for the disk at no commit; any other one at every commit.
TEST(FirebirdCreate, ForcedWritesAsAsked) {
    // ForcedWrites::On must read back as MON$FORCED_WRITES 1, and Off as 0.
    const std::pair<ForcedWrites, int> cases[] = {{ForcedWrites::On, 1}, {ForcedWrites::Off, 0}};
    for (const auto& [writes, flag] : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("made.fdb");
        // Each case creates its own database file in a temporary folder and then asks the
        // monitoring table for its flag.
        createFirebirdDatabase(path, test::kFirebirdUser, test::kFirebirdPassword, writes);
        EXPECT_EQ(test::queryFirebird(path, "select MON$FORCED_WRITES from MON$DATABASE"),
                  QList<QVariantList>({{flag}}));
    }
}

TEST(FirebirdLock, OwnFolderOnlyWhenNeeded) {
    struct Case {
        bool variableSet, defaultUsable;
        const char* expected;
    };
    const Case cases[] = {
        {true, false, ""}, {true, true, ""}, {false, true, ""}, {false, false, "/home/u/lock"}};
    for (const Case& c : cases)
        EXPECT_EQ(firebird::lockFolderToUse(c.variableSet, c.defaultUsable, "/home/u/lock"),
                  QString(c.expected));
}

// Runs in a child so that the engine of this process never sees the changed variable.
TEST(FirebirdLock, UnusableDefaultFolderSetsAFolderOfTheUsersOwn) {
#ifndef Q_OS_WIN  // the Windows client keeps its locks in its own folder: nothing to choose
    // EXPECT_EXIT runs the block in a child process, and exit code 0 means every check held. The
    // chosen folder must be a writable directory, readable by its owner and not readable by
    // others.
    EXPECT_EXIT(
        {
            QTemporaryDir dir;
            const QString blocked = dir.filePath("firebird");
            QFile file(blocked);  // a file where the folder should be: no user can use it
            file.open(QIODevice::WriteOnly);
            file.close();
            qunsetenv("FIREBIRD_LOCK");
            firebird::ensureUsableLockFolder(blocked);
            const QString chosen = qEnvironmentVariable("FIREBIRD_LOCK");
            const QFileInfo info(chosen);
            std::exit(!chosen.isEmpty() && info.isDir() && info.isWritable() &&
                              info.permissions().testFlag(QFile::ReadOwner) &&
                              !info.permissions().testFlag(QFile::ReadOther)
                          ? 0
                          : 1);
        },
        ::testing::ExitedWithCode(0), "");
#endif
    // When FIREBIRD_LOCK is already set, the variable must be kept as it is, even though the
    // default folder cannot exist.
    EXPECT_EXIT(
        {
            qputenv("FIREBIRD_LOCK", "/somewhere/else");
            firebird::ensureUsableLockFolder("/nonexistent-root/firebird");
            std::exit(qEnvironmentVariable("FIREBIRD_LOCK") == "/somewhere/else" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(FirebirdPlaceholders, NamesOutsideQuotesAndComments) {
    struct Case {
        const char* sql;
        const char* positional;
        QStringList names;
    };
    // The names come back in order of use. Colon names in quotes, in line and block comments, and
    // after an unclosed quote stay untouched. In "a::b" only ":b" becomes a placeholder, and a
    // lone colon at the end stays as it is.
    const Case cases[] = {
        {"select * from T where A = :A and B=:b_2",
         "select * from T where A = ? and B=?",
         {"A", "b_2"}},
        {"select ':X', \":Y\" from T where A = :Z",
         "select ':X', \":Y\" from T where A = ?",
         {"Z"}},
        {"select 1 -- :X\nfrom T /* :Y */ where A = :A",
         "select 1 -- :X\nfrom T /* :Y */ where A = ?",
         {"A"}},
        {"select 'open :X", "select 'open :X", {}},
        {"select a::b, :", "select a:?, :", {"b"}},
    };
    for (const Case& c : cases) {
        const auto p = firebird::toPositional(c.sql);
        EXPECT_EQ(p.sql, QString(c.positional));
        EXPECT_EQ(p.names, c.names);
    }
}

}  // namespace
}  // namespace qv::db
