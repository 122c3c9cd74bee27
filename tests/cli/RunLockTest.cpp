// One run at a time per database, with real quorvane-cli processes on a loopback Firebird
// server. A run that proceeds blocks on a row that the test keeps locked, so the test decides
// when it ends. The ledger must only ever hold the script's GUIDs, each once.

#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <memory>

#include "common/ProgramRun.h"
#include "common/QtPrinters.h"
#include "db/QtBackend.h"
#include "db/RunLock.h"
#include "db/firebird/CreateDatabase.h"
#include "support/FirebirdFixture.h"
#include "support/ServerHost.h"
#include "support/TcpRelay.h"

using namespace qv;

namespace {

constexpr int kTimeoutMs = 60000;

const QByteArray kScript =
    "{GUID_L1}CREATE TABLE T_UM (A INTEGER);\n"
    "{GUID_L2}UPDATE T_BLOQ SET A = A + 1;\n"
    "{GUID_L3}CREATE TABLE T_DOIS (A INTEGER);\n";

// An update from 5.17 to 5.18 whose first statement waits while the test holds T_BLOQ's row.
const QByteArray kUpdate =
    "VERSAOBANCO=5.17;\n"
    "RELEASEBANCO=0;\n"
    "{GUID_L1}UPDATE T_BLOQ SET A = A + 1;\n"
    "{GUID_L2}CREATE TABLE T_UM (A INTEGER);\n"
    "{GUID_L3}INSERT INTO T_UM VALUES (1);\n"
    "UPDATE GER_DBVERSAO SET VERSAO = '5.18', RELEASE_BANCO = 0;\n";

std::unique_ptr<test::FirebirdServer> gServer;
QString gServerProblem;

// A Firebird connection of the test's own.
struct Session {
    explicit Session(const QString& database) {
        session.connection.request = test::firebirdRequest(database);
        session.connection.open();
    }
    db::DatabaseSession session{db::qtBackendFactory()};
};

// A database at 5.17 with its ledger, the row that holds runs up, and a folder whose settings
// name it (through `host/port` when given: a relay's).
struct Database {
    explicit Database(const QString& name) : url(gServer->url(name)) {
        db::createFirebirdDatabase(url, test::kFirebirdUser, test::kFirebirdPassword);
        test::execFirebird(url,
                           {"CREATE TABLE GER_DBVERSAO (VERSAO VARCHAR(10), RELEASE_BANCO "
                            "INTEGER)",
                            "INSERT INTO GER_DBVERSAO VALUES ('5.17', 0)",
                            "CREATE TABLE GER_SQL_EXECUTADO (GUID_SQL VARCHAR(36), "
                            "SQL_EXECUTADO BLOB SUB_TYPE TEXT, DTA_EXECUCAO TIMESTAMP)",
                            "CREATE TABLE T_BLOQ (A INTEGER)", "INSERT INTO T_BLOQ VALUES (0)"});
        script(kScript);
        settings(url);
    }
    void settings(const QString& database) const {
        QFile f(folder.filePath("conexao.dat"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("BANCODADOS=INTERBASE\r\nDATABASE=" + database.toLocal8Bit() + "\r\n");
    }
    void script(const QByteArray& text) const {
        QFile f(folder.filePath("s.sql"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QString scalar(const QString& sql) const {
        const auto rows = test::queryFirebird(url, sql);
        return rows.isEmpty() ? QString() : rows.first().first().toString().trimmed();
    }
    // How often each GUID_SQL is in the ledger.
    QStringList ledger() const { return test::ledgerCounts(url); }
    // What quorvane-cli status prints for the folder's script.
    QString status() const {
        return test::runProgram(
                   QV_CLI_PATH,
                   {"status", "--dir", folder.path(), "--script", folder.filePath("s.sql")},
                   folder.path(), kTimeoutMs)
            .out;
    }
    QString url;
    QTemporaryDir folder;
};

// Keeps T_BLOQ's row locked until released, so that a run waits at its second statement.
struct Blocker {
    explicit Blocker(const QString& database) : own(database) {
        own.session.connection.startTransaction();
        own.session.connection.backend().execute("UPDATE T_BLOQ SET A = A", {});
    }
    void release() { own.session.connection.close(); }
    Session own;
};

struct CliRun {
    CliRun(const Database& db, const QStringList& extra = {}) {
        process.setWorkingDirectory(db.folder.path());
        process.start(QV_CLI_PATH, QStringList{"run", "--dir", db.folder.path(), "--script",
                                               db.folder.filePath("s.sql")} +
                                       extra);
        pid = process.processId();
    }
    ~CliRun() {
        if (process.state() == QProcess::NotRunning) return;
        process.kill();
        process.waitForFinished();
    }
    int exitCode() {
        if (process.state() != QProcess::NotRunning && !process.waitForFinished(kTimeoutMs))
            return -2;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    // Without an event loop QProcess learns of the end only when asked to wait for it.
    bool ended() { return process.waitForFinished(10) || process.state() == QProcess::NotRunning; }
    QString err() { return QString::fromUtf8(process.readAllStandardError()); }
    QProcess process;
    qint64 pid = 0;
};

template <class Pred>
bool waitUntil(Pred done, int ms = kTimeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QThread::msleep(20);
    return done();
}

qint64 holderPid(const QString& database) {
    Session s(database);
    const std::optional<db::LockHolder> holder = db::lookAtLock(s.session).holder;
    return holder ? holder->processId : 0;
}

// Under Wine the server knows only the Linux process that runs a Windows program: there a run
// is known to hold the lock when anybody does.
bool holdsTheLock(const Database& db, const CliRun& run) {
    const qint64 pid = holderPid(db.url);
    return test::serverSeesThisProcess() ? pid == run.pid : pid != 0;
}

// The words naming the run as the holder ("processo 4242 (quorvane-cli), desde"); under Wine
// only the first, for the reason above.
QString namedAsHolder(const CliRun& run, const char* process, const char* since) {
#ifdef Q_OS_WIN
    const QString program = QStringLiteral("quorvane-cli.exe");
#else
    const QString program = QStringLiteral("quorvane-cli");
#endif
    if (!test::serverSeesThisProcess()) return QStringLiteral(", %1 ").arg(process);
    return QStringLiteral(", %1 %2 (%3), %4 ").arg(process).arg(run.pid).arg(program, since);
}

// The run holds the lock and waits at its second statement, the first one recorded.
bool holdsTheLockMidRun(const Database& db, const CliRun& run) {
    return waitUntil(
        [&] { return holdsTheLock(db, run) && db.ledger().contains(QStringLiteral("L1 1")); });
}

const QStringList kLedgerOnce{"L1 1", "L2 1", "L3 1"};

class RunLock : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { gServer = test::FirebirdServer::start(gServerProblem); }
    static void TearDownTestSuite() { gServer.reset(); }
    void SetUp() override {
        if (!gServer) GTEST_SKIP() << gServerProblem.toStdString();
    }
};

}  // namespace

TEST_F(RunLock, OfTwoRunsStartedTogetherExactlyOneProceeds) {
    for (int trial = 0; trial < 10; ++trial) {
        SCOPED_TRACE(trial);
        Database db(QStringLiteral("pair%1.fdb").arg(trial));
        Blocker blocker(db.url);
        CliRun first(db), second(db);
        // The one that finds the lock taken gives up while the other waits on the blocker.
        ASSERT_TRUE(waitUntil([&] { return first.ended() || second.ended(); }));
        const bool firstStopped = first.ended();
        CliRun& loser = firstStopped ? first : second;
        CliRun& winner = firstStopped ? second : first;
        EXPECT_EQ(loser.exitCode(), 4);
        const QString told = loser.err();
        EXPECT_TRUE(told.contains(namedAsHolder(winner, "processo", "desde")))
            << told.toStdString();
        EXPECT_EQ(QString::fromUtf8(loser.process.readAllStandardOutput()), "");
        blocker.release();
        EXPECT_EQ(winner.exitCode(), 0) << winner.err().toStdString();
        EXPECT_EQ(test::logsIn(db.folder.path()).size(), 1) << "the loser writes no log";
        EXPECT_EQ(db.ledger(), kLedgerOnce);
        EXPECT_EQ(db.scalar("select A from T_BLOQ"), "1");
    }
}

// quorvane-cli status names the holder; once it is killed nobody, and the next run, resumed,
// completes the update exactly once.
TEST_F(RunLock, AHolderKilledMidRunLetsTheNextRunProceedAtOnce) {
    Database db("killed.fdb");
    auto blocker = std::make_unique<Blocker>(db.url);
    {
        CliRun holder(db);
        ASSERT_TRUE(holdsTheLockMidRun(db, holder));
        EXPECT_TRUE(db.status().contains(namedAsHolder(holder, "process", "since")));
        holder.process.kill();
        holder.process.waitForFinished();
    }
    blocker.reset();
    // The server let go of the lock with the holder's connection.
    EXPECT_TRUE(waitUntil([&] { return holderPid(db.url) == 0; }, 2000));
    EXPECT_TRUE(db.status().contains("\nrun under way: none\n"));
    CliRun next(db, {"--resume"});
    EXPECT_EQ(next.exitCode(), 0) << next.err().toStdString();
    EXPECT_TRUE(QString::fromUtf8(next.process.readAllStandardOutput())
                    .startsWith("skipped 1 statements already in the ledger\n"));
    EXPECT_EQ(db.ledger(), kLedgerOnce);
    EXPECT_EQ(db.scalar("select A from T_BLOQ"), "1");
    const QStringList logs = test::logsIn(db.folder.path());
    ASSERT_EQ(logs.size(), 2);  // the killed run's, and the resumed run's header alone
    EXPECT_EQ(test::fileLines(db.folder.filePath(logs.last())).size(), 1);
}

TEST_F(RunLock, AHolderWhoseConnectionIsCutLetsTheNextRunProceed) {
    Database db("cut.fdb");
    test::TcpRelay relay(gServer->port());
    ASSERT_NE(relay.port(), 0);
    db.settings(QString(db.url).replace(QStringLiteral("/%1:").arg(gServer->port()),
                                        QStringLiteral("/%1:").arg(relay.port())));
    auto blocker = std::make_unique<Blocker>(db.url);
    CliRun holder(db);
    ASSERT_TRUE(holdsTheLockMidRun(db, holder));
    relay.cut();  // the holder process lives on, its connections do not
    EXPECT_TRUE(waitUntil([&] { return holderPid(db.url) == 0; }, 5000));
    blocker.reset();
    db.settings(db.url);
    CliRun next(db);
    EXPECT_EQ(next.exitCode(), 0) << next.err().toStdString();
    EXPECT_EQ(db.ledger(), kLedgerOnce);
    EXPECT_EQ(db.scalar("select A from T_BLOQ"), "1");
    EXPECT_NE(holder.exitCode(), 0);  // its statements after the cut failed
}

// A script that empties, indexes and updates the ledger, also inside a limit transaction,
// neither waits on its own run's lock nor lets it go: another run started meanwhile is refused.
TEST_F(RunLock, StatementsOnTheLedgerNeitherWaitNorLetTheLockGo) {
    struct Case {
        const char* name;
        QByteArray script;
        QStringList ledger;
    };
    const Case cases[] = {
        {"plain",
         "{GUID_G1}DELETE FROM GER_SQL_EXECUTADO;\n"
         "{GUID_G2}CREATE INDEX GSE_DTA ON GER_SQL_EXECUTADO (DTA_EXECUCAO);\n"
         "{GUID_G3}UPDATE GER_SQL_EXECUTADO SET DTA_EXECUCAO = DTA_EXECUCAO;\n"
         "{GUID_L1}CREATE TABLE T_UM (A INTEGER);\n"
         "{GUID_L2}UPDATE T_BLOQ SET A = A + 1;\n",
         {"G1 1", "G2 1", "G3 1", "L1 1", "L2 1"}},
        {"inside a limit transaction",
         "{GUID_L1}CREATE TABLE T_UM (A INTEGER);\n"
         "MAXIMOREGISTROS=500;\n"
         "{GUID_G1}DELETE FROM GER_SQL_EXECUTADO;\n"
         "{GUID_L2}UPDATE T_BLOQ SET A = A + 1;\n",
         {"G1 1", "L2 1"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Database db(QStringLiteral("ledger%1.fdb").arg(n++));
        db.script(c.script);
        Blocker blocker(db.url);
        CliRun holder(db);
        ASSERT_TRUE(waitUntil([&] { return holdsTheLock(db, holder); }));
        QThread::msleep(300);  // at the blocked statement by now
        CliRun other(db);
        EXPECT_EQ(other.exitCode(), 4) << other.err().toStdString();
        blocker.release();
        EXPECT_EQ(holder.exitCode(), 0) << holder.err().toStdString();
        EXPECT_EQ(db.ledger(), c.ledger);
        const QStringList logs = test::logsIn(db.folder.path());
        ASSERT_EQ(logs.size(), 1);
        EXPECT_EQ(test::fileLines(db.folder.filePath(logs.first())).size(), 1);
    }
}

// The lock needs no ledger: a script that drops it runs to its end, as on a database that
// never had one.
TEST_F(RunLock, AScriptThatDropsTheLedgerRunsOn) {
    Database db("dropped.fdb");
    db.script(
        "{GUID_G1}DROP TABLE GER_SQL_EXECUTADO;\n"
        "{GUID_L1}CREATE TABLE T_UM (A INTEGER);\n"
        "{GUID_L2}UPDATE T_BLOQ SET A = A + 1;\n");
    CliRun run(db);
    EXPECT_EQ(run.exitCode(), 0) << run.err().toStdString();
    EXPECT_EQ(run.err(), "");
    EXPECT_EQ(db.scalar("select A from T_BLOQ"), "1");
    EXPECT_EQ(db.scalar("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = "
                        "'GER_SQL_EXECUTADO'"),
              "0");
}

// A second run that waited for the lock while the first finished the update reads the version
// the first left, and stops at the version check: nothing runs twice.
TEST_F(RunLock, ASecondRunThatWaitedForTheLockStopsAtTheVersionCheck) {
    Database db("waited.fdb");
    db.script(kUpdate);
    auto blocker = std::make_unique<Blocker>(db.url);
    CliRun first(db);
    QThread::msleep(500);
    CliRun second(db);
    QThread::msleep(1000);
    blocker.reset();
    EXPECT_EQ(first.exitCode(), 0) << first.err().toStdString();
    const int secondExit = second.exitCode();
    EXPECT_TRUE(secondExit == 2 || secondExit == 4) << secondExit << second.err().toStdString();
    EXPECT_EQ(db.ledger(), kLedgerOnce);
    EXPECT_EQ(db.scalar("select A from T_BLOQ"), "1");
    EXPECT_EQ(db.scalar("select count(*) from T_UM"), "1");
    EXPECT_EQ(db.scalar("select VERSAO from GER_DBVERSAO"), "5.18");
}

// Runs started together on an empty ledger: one updates, the other is refused or stops at the
// version check.
TEST_F(RunLock, RunsStartedTogetherUpdateOnce) {
    for (int trial = 0; trial < 6; ++trial) {
        SCOPED_TRACE(trial);
        Database db(QStringLiteral("together%1.fdb").arg(trial));
        db.script(kUpdate);
        CliRun first(db), second(db);
        const int exits[] = {first.exitCode(), second.exitCode()};
        EXPECT_EQ(std::count(std::begin(exits), std::end(exits), 0), 1)
            << exits[0] << ' ' << exits[1] << first.err().toStdString()
            << second.err().toStdString();
        for (const int exit : exits) EXPECT_TRUE(exit == 0 || exit == 2 || exit == 4) << exit;
        EXPECT_EQ(db.ledger(), kLedgerOnce);
        EXPECT_EQ(db.scalar("select A from T_BLOQ"), "1");
        EXPECT_EQ(db.scalar("select count(*) from T_UM"), "1");
    }
}

// The rows that earlier versions reserved in the ledger: status counts without them and leaves
// them, a declined run writes nothing, the first run that starts removes them.
TEST_F(RunLock, ReservedRowsOfEarlierVersionsGoWithTheFirstRunThatStarts) {
    Database db("reserved.fdb");
    const QStringList reserved{"{QUORVANE:EXECUCAO} 1", "{QUORVANE:RESERVA} 1"};
    test::execFirebird(db.url, {"INSERT INTO GER_SQL_EXECUTADO (GUID_SQL, SQL_EXECUTADO) VALUES "
                                "('{QUORVANE:EXECUCAO}', 'host=estacao-7')",
                                "INSERT INTO GER_SQL_EXECUTADO (GUID_SQL) VALUES "
                                "('{QUORVANE:RESERVA}')",
                                "UPDATE GER_DBVERSAO SET VERSAO = '2.12'"});
    EXPECT_TRUE(db.status().endsWith("\napplied 0, pending 3, unguarded 0\n"));
    CliRun declined(db);  // asked to confirm 2.12, answered No
    EXPECT_EQ(declined.exitCode(), 2) << declined.err().toStdString();
    EXPECT_EQ(db.ledger(), reserved);

    CliRun run(db, {"--yes"});
    EXPECT_EQ(run.exitCode(), 0) << run.err().toStdString();
    EXPECT_EQ(db.ledger(), kLedgerOnce);
    const QString status = db.status();
    EXPECT_TRUE(status.contains("\nrun under way: none\n")) << status.toStdString();
    EXPECT_TRUE(status.endsWith("\napplied 3, pending 0, unguarded 0\n")) << status.toStdString();
    EXPECT_EQ(db.ledger(), kLedgerOnce);
}

// A signal while the run waits for the lock ends it at once: exit 130, no log, nothing ran.
TEST_F(RunLock, ASignalWhileWaitingForTheLockEndsTheRunAtOnce) {
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Windows has no SIGTERM; its console control events are tested on their own";
#else
    Database db("signal.fdb");
    Blocker blocker(db.url);
    CliRun holder(db);
    ASSERT_TRUE(holdsTheLockMidRun(db, holder));
    CliRun waiting(db);
    QThread::msleep(700);  // connected, and waiting for the lock
    QElapsedTimer sinceSignal;
    sinceSignal.start();
    ::kill(static_cast<pid_t>(waiting.pid), SIGTERM);
    EXPECT_EQ(waiting.exitCode(), 130) << waiting.err().toStdString();
    EXPECT_LT(sinceSignal.elapsed(), 1500);
    EXPECT_EQ(QString::fromUtf8(waiting.process.readAllStandardOutput()), "");
    blocker.release();
    EXPECT_EQ(holder.exitCode(), 0);
    EXPECT_EQ(test::logsIn(db.folder.path()).size(), 1);
    EXPECT_EQ(db.ledger(), kLedgerOnce);
#endif
}
