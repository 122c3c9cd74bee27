// One run at a time per database, with real quorvane-cli processes on a loopback Firebird
// server. A run that proceeds blocks at its second statement on a row that the test keeps
// locked, so the test decides when it ends; the first statement has run by then.

#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

#include "common/ProgramRun.h"
#include "common/QtPrinters.h"
#include "db/QtBackend.h"
#include "db/RunLock.h"
#include "db/firebird/CreateDatabase.h"
#include "support/FirebirdFixture.h"
#include "support/TcpRelay.h"

using namespace qv;

namespace {

constexpr int kTimeoutMs = 60000;

const QByteArray kScript =
    "{GUID_L1}CREATE TABLE T_UM (A INTEGER);\n"
    "{GUID_L2}UPDATE T_BLOQ SET A = A + 1;\n"
    "{GUID_L3}CREATE TABLE T_DOIS (A INTEGER);\n";

std::unique_ptr<test::FirebirdServer> gServer;
QString gServerProblem;

// A Firebird connection of the test's own.
struct Session {
    explicit Session(const QString& database) {
        session.connection.profile = test::firebirdProfile();
        session.connection.params = test::firebirdParams(database);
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
    // How often each script GUID is in the ledger, the reserved rows left out.
    QStringList ledger() const {
        QStringList out;
        for (const auto& row : test::queryFirebird(
                 url,
                 "select trim(GUID_SQL) || ' ' || count(*) from GER_SQL_EXECUTADO where "
                 "GUID_SQL not like '{%' group by GUID_SQL order by 1"))
            out << row.first().toString();
        return out;
    }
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
    QString err() { return QString::fromLocal8Bit(process.readAllStandardError()); }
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
    const std::optional<db::LockHolder> holder = db::findLockHolder(s.session);
    return holder ? holder->processId : 0;
}

// The run holds the lock and waits at its second statement, the first one recorded.
bool holdsTheLockMidRun(const Database& db, const CliRun& run) {
    return waitUntil([&] {
        return holderPid(db.url) == run.pid && db.ledger().contains(QStringLiteral("L1 1"));
    });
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
        EXPECT_TRUE(
            told.contains(QStringLiteral(", processo %1 (quorvane-cli), desde ").arg(winner.pid)))
            << told.toStdString();
        EXPECT_EQ(QString::fromLocal8Bit(loser.process.readAllStandardOutput()), "");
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
        EXPECT_TRUE(db.status().contains(
            QStringLiteral(", process %1 (quorvane-cli), since ").arg(holder.pid)));
        ::kill(static_cast<pid_t>(holder.pid), SIGKILL);
        holder.process.waitForFinished();
    }
    blocker.reset();
    // The server let go of the lock with the holder's connection.
    EXPECT_TRUE(waitUntil([&] { return holderPid(db.url) == 0; }, 2000));
    EXPECT_TRUE(db.status().contains("\nrun under way: none\n"));
    CliRun next(db, {"--resume"});
    EXPECT_EQ(next.exitCode(), 0) << next.err().toStdString();
    EXPECT_TRUE(QString::fromLocal8Bit(next.process.readAllStandardOutput())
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

// A script that deletes, indexes and updates the ledger neither waits on its own run's lock
// nor loses it: another run started afterwards is still stopped.
TEST_F(RunLock, StatementsOnTheLedgerNeitherWaitNorLetTheLockGo) {
    Database db("ledger.fdb");
    db.script(
        "{GUID_G1}DELETE FROM GER_SQL_EXECUTADO;\n"
        "{GUID_G2}CREATE INDEX GSE_DTA ON GER_SQL_EXECUTADO (DTA_EXECUCAO);\n"
        "{GUID_G3}UPDATE GER_SQL_EXECUTADO SET DTA_EXECUCAO = DTA_EXECUCAO;\n"
        "{GUID_L1}CREATE TABLE T_UM (A INTEGER);\n"
        "{GUID_L2}UPDATE T_BLOQ SET A = A + 1;\n");
    Blocker blocker(db.url);
    CliRun holder(db);
    ASSERT_TRUE(holdsTheLockMidRun(db, holder));
    CliRun other(db);
    EXPECT_EQ(other.exitCode(), 4);
    blocker.release();
    EXPECT_EQ(holder.exitCode(), 0) << holder.err().toStdString();
    EXPECT_EQ(db.ledger(), (QStringList{"G1 1", "G2 1", "G3 1", "L1 1", "L2 1"}));
    const QStringList logs = test::logsIn(db.folder.path());
    ASSERT_EQ(logs.size(), 1);
    EXPECT_EQ(test::fileLines(db.folder.filePath(logs.first())).size(), 1);
}
