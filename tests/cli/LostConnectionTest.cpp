// quorvane-cli run whose connection to a loopback Firebird server is lost mid-run, through a
// relay: cut (reset) or black-holed (no answer at all). The run waits at its second statement
// on a row that the test keeps locked, so the loss always strikes a statement under way.

#include <gtest/gtest.h>
#include <signal.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

#include "common/ProgramRun.h"
#include "common/QtPrinters.h"
#include "db/QtBackend.h"
#include "db/firebird/CreateDatabase.h"
#include "db/sql/Connection.h"
#include "support/FirebirdFixture.h"
#include "support/TcpRelay.h"

using namespace qv;

namespace {

constexpr int kTimeoutMs = 60000;
const QString kLostLine = QStringLiteral("Erro:  A conexão com o Banco de Dados foi perdida: ");

class LostConnection : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { server_ = test::FirebirdServer::start(problem_).release(); }
    static void TearDownTestSuite() { delete server_; }

    void SetUp() override {
        if (!server_) GTEST_SKIP() << problem_.toStdString();
        url = server_->url(QStringLiteral("lost%1.fdb").arg(++count_));
        db::createFirebirdDatabase(url, test::kFirebirdUser, test::kFirebirdPassword);
        test::execFirebird(
            url, {"CREATE TABLE GER_DBVERSAO (VERSAO VARCHAR(10), RELEASE_BANCO INTEGER)",
                  "INSERT INTO GER_DBVERSAO VALUES ('5.17', 0)",
                  "CREATE TABLE GER_SQL_EXECUTADO (GUID_SQL VARCHAR(36), SQL_EXECUTADO BLOB "
                  "SUB_TYPE TEXT, DTA_EXECUCAO TIMESTAMP)",
                  "CREATE TABLE T_BLOQ (A INTEGER)", "INSERT INTO T_BLOQ VALUES (0)"});
        QFile script(folder.filePath("s.sql"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(
            "{GUID_L1}CREATE TABLE T_UM (A INTEGER);\n"
            "{GUID_L2}UPDATE T_BLOQ SET A = A + 1;\n"
            "{GUID_L3}CREATE TABLE T_DOIS (A INTEGER);\n");
        relay = std::make_unique<test::TcpRelay>(server_->port());
        ASSERT_NE(relay->port(), 0);
        settings(QString(url).replace(QStringLiteral("/%1:").arg(server_->port()),
                                      QStringLiteral("/%1:").arg(relay->port())));
        // Holds T_BLOQ's row, directly: the run waits on it at its second statement.
        blocker.request = test::firebirdRequest(url);
        blocker.open();
        blocker.startTransaction();
        blocker.backend().execute("UPDATE T_BLOQ SET A = A", {});
    }

    void settings(const QString& database) const {
        QFile f(folder.filePath("conexao.dat"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("BANCODADOS=INTERBASE\r\nDATABASE=" + database.toLocal8Bit() + "\r\n");
    }

    // quorvane-cli run, with `probe` as QUORVANE_PROBE_MS when given.
    void start(const QString& probe = {}, const QStringList& extra = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!probe.isEmpty()) env.insert("QUORVANE_PROBE_MS", probe);
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(folder.path());
        process.start(QV_CLI_PATH, QStringList{"run", "--dir", folder.path(), "--script",
                                               folder.filePath("s.sql")} +
                                       extra);
    }

    // The run has recorded its first statement and waits at the second.
    bool waitingMidRun() {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kTimeoutMs) {
            if (ledger().contains("L1 1")) return true;
            if (process.waitForFinished(50)) break;
        }
        ADD_FAILURE() << "the run did not reach its second statement: "
                      << process.readAllStandardError().toStdString();
        return false;
    }

    // Milliseconds until the run ended, its exit code in `code`.
    qint64 timeToEnd(int& code) {
        QElapsedTimer clock;
        clock.start();
        if (!process.waitForFinished(kTimeoutMs)) {
            process.kill();
            process.waitForFinished();
        }
        code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return clock.elapsed();
    }

    QStringList ledger() const { return test::ledgerCounts(url); }

    QStringList lastLog() const {
        const QStringList logs = test::logsIn(folder.path());
        return logs.isEmpty() ? QStringList() : test::fileLines(folder.filePath(logs.last()));
    }

    // One line after the header: the lost connection with the system's message.
    void expectOneLostLine(const QString& message) {
        const QStringList log = lastLog();
        ASSERT_EQ(log.size(), 2) << log.join('\n').toStdString();
        EXPECT_TRUE(log.at(1).startsWith(kLostLine + message)) << log.at(1).toStdString();
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_TRUE(err.contains(kLostLine.mid(7))) << err.toStdString();
    }

    // The relay gone (the server drops the run's attachments), the row let go: a resumed run
    // straight to the server completes the update, every statement applied once.
    void resumeCompletesOnce() {
        relay.reset();
        blocker.close();
        settings(url);
        const test::ProgramResult resumed = test::runProgram(
            QV_CLI_PATH,
            {"run", "--dir", folder.path(), "--script", folder.filePath("s.sql"), "--resume"},
            folder.path(), kTimeoutMs);
        EXPECT_EQ(resumed.exitCode, 0) << resumed.err.toStdString();
        EXPECT_TRUE(resumed.out.startsWith("skipped 1 statements already in the ledger\n"));
        EXPECT_EQ(ledger(), (QStringList{"L1 1", "L2 1", "L3 1"}));
        EXPECT_EQ(test::queryFirebird(url, "select A from T_BLOQ"), (QList<QVariantList>{{1}}));
    }

    QString url;
    QTemporaryDir folder;
    std::unique_ptr<test::TcpRelay> relay;
    db::Connection blocker{db::qtBackendFactory()};
    QProcess process;
    static inline test::FirebirdServer* server_ = nullptr;
    static inline QString problem_;
    static inline int count_ = 0;
};

TEST_F(LostConnection, ACutConnectionEndsTheRunAtOnceWithOneLine) {
    start();
    ASSERT_TRUE(waitingMidRun());
    relay->cut();
    int code = 0;
    EXPECT_LT(timeToEnd(code), 5000);
    EXPECT_EQ(code, 3);
    expectOneLostLine("Error reading data from the connection.");
    resumeCompletesOnce();
}

TEST_F(LostConnection, ASilentServerIsFoundAndEndsTheRun) {
    start("1000");
    ASSERT_TRUE(waitingMidRun());
    relay->blackHole();
    int code = 0;
    EXPECT_LT(timeToEnd(code), 15000);
    EXPECT_EQ(code, 3);
    expectOneLostLine("the server did not answer for ");
    resumeCompletesOnce();
}

// Probed every half second while it waits on the test's row lock, the run is never cut.
TEST_F(LostConnection, ARunWaitingOnALiveServerIsNeverCut) {
    start("500");
    ASSERT_TRUE(waitingMidRun());
    QThread::msleep(3000);
    blocker.close();
    int code = 0;
    timeToEnd(code);
    EXPECT_EQ(code, 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(lastLog().size(), 1);
    EXPECT_EQ(ledger(), (QStringList{"L1 1", "L2 1", "L3 1"}));
}

// A signal does not wait for the minute of detection: the statement under way is probed at
// once, and the run ends as lost.
TEST_F(LostConnection, ASignalOnASilentServerEndsTheRunWithoutWaiting) {
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Windows has no SIGTERM; its console control events are tested on their own";
#else
    start("60000,1000");
    ASSERT_TRUE(waitingMidRun());
    relay->blackHole();
    QThread::msleep(300);
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    int code = 0;
    EXPECT_LT(timeToEnd(code), 15000);
    EXPECT_EQ(code, 3);
    expectOneLostLine("the server did not answer for ");
#endif
}

}  // namespace
