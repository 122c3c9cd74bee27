// A run killed (SIGKILL) at random moments never leaves a statement with a GUID applied but
// unrecorded, nor recorded but not applied: quorvane-cli run on a loopback server database with
// forced writes, so that each commit waits for the disk and the run is long enough to be cut
// anywhere. And after such a kill, `run --resume` completes the update with every statement
// applied exactly once. The delays come from a fixed seed, printed, that QV_KILL_SEED replaces.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>

#include "common/ProgramRun.h"
#include "db/firebird/CreateDatabase.h"
#include "support/FirebirdFixture.h"

using namespace qv;

namespace {

constexpr int kStatements = 120;
constexpr int kTrials = 25;
constexpr int kResumedTrials = 20;
constexpr unsigned kDefaultSeed = 20240513;

// Every fifth statement is DDL: a table, or a column of the counters' table.
enum class Effect { Counter, Table, Column };

Effect effectOf(int k) {
    if (k % 10 == 5) return Effect::Table;
    if (k % 10 == 0) return Effect::Column;
    return Effect::Counter;
}

QString guid(int k) {
    return QStringLiteral("5A1E0000-0000-4000-8000-%1").arg(k, 12, 10, QLatin1Char('0'));
}

QByteArray script() {
    QStringList lines;
    for (int k = 1; k <= kStatements; ++k) {
        QString sql;
        switch (effectOf(k)) {
            case Effect::Counter:
                sql = QStringLiteral("UPDATE KT_CONTADOR SET N = N + 1 WHERE ID = %1;").arg(k);
                break;
            case Effect::Table:
                sql = QStringLiteral("CREATE TABLE KT_T%1 (A NUMBER(9));").arg(k);
                break;
            case Effect::Column:
                sql = QStringLiteral("ALTER TABLE KT_CONTADOR ADD C%1 NUMBER(9);").arg(k);
                break;
        }
        lines << "{GUID_" + guid(k) + "}" + sql;
    }
    return lines.join('\n').toUtf8() + '\n';
}

// The statements framed as the embedded update frames its own: the in-progress version first,
// the final one last, and no GUID on the last.
QByteArray updateScript() {
    return "//VERSAO_ATUALIZACAO=5.18;\nVERSAOBANCO=5.17;\n{GUID_" + guid(0).toUtf8() +
           "}UPDATE GER_DBVERSAO SET VERSAO = '5.18X';\n" + script() +
           "UPDATE GER_DBVERSAO SET VERSAO = '5.18';\n";
}

// The version table, the ledger as the demo database has it, and one counter a statement.
QStringList schema() {
    QStringList sql = {
        "CREATE TABLE GER_DBVERSAO (VERSAO VARCHAR(10), RELEASE_BANCO INTEGER)",
        "INSERT INTO GER_DBVERSAO VALUES ('5.17', 0)",
        "CREATE TABLE GER_SQL_EXECUTADO (GUID_SQL VARCHAR(36) NOT NULL, SQL_EXECUTADO BLOB "
        "SUB_TYPE "
        "TEXT, DTA_EXECUCAO TIMESTAMP NOT NULL)",
        "CREATE INDEX GER_SQL_EXECUTADO_I01 ON GER_SQL_EXECUTADO (GUID_SQL)",
        "CREATE TABLE KT_CONTADOR (ID INTEGER NOT NULL PRIMARY KEY, N INTEGER NOT NULL)"};
    for (int k = 1; k <= kStatements; ++k)
        sql << QStringLiteral("INSERT INTO KT_CONTADOR VALUES (%1, 0)").arg(k);
    return sql;
}

QSet<QString> names(const QString& database, const QString& sql) {
    QSet<QString> out;
    for (const auto& row : test::queryFirebird(database, sql))
        out.insert(row.value(0).toString().trimmed());
    return out;
}

struct Outcome {
    int applied = 0;
    QStringList faults;  // statements applied but not recorded, or recorded but not applied
};

Outcome inspect(const QString& database) {
    Outcome outcome;
    const auto ledger = test::queryFirebird(database, "SELECT GUID_SQL FROM GER_SQL_EXECUTADO");
    QSet<QString> recorded;
    for (const auto& row : ledger) recorded.insert(row.value(0).toString().trimmed());
    if (recorded.size() != ledger.size())
        outcome.faults << QStringLiteral("%1 ledger rows for %2 GUIDs")
                              .arg(ledger.size())
                              .arg(recorded.size());
    QSet<int> counted;
    for (const auto& row : test::queryFirebird(database, "SELECT ID FROM KT_CONTADOR WHERE N = 1"))
        counted.insert(row.value(0).toInt());
    const QSet<QString> tables = names(database, "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS");
    const QSet<QString> columns = names(
        database,
        "SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'KT_CONTADOR'");
    for (int k = 1; k <= kStatements; ++k) {
        bool applied = false;
        switch (effectOf(k)) {
            case Effect::Counter:
                applied = counted.contains(k);
                break;
            case Effect::Table:
                applied = tables.contains(QStringLiteral("KT_T%1").arg(k));
                break;
            case Effect::Column:
                applied = columns.contains(QStringLiteral("C%1").arg(k));
                break;
        }
        outcome.applied += applied;
        if (applied != recorded.contains(guid(k)))
            outcome.faults << QStringLiteral("statement %1 %2")
                                  .arg(k)
                                  .arg(applied ? "applied, not recorded" : "recorded, not applied");
    }
    return outcome;
}

// The server has let go of every other attachment: a killed run's last commit is settled.
bool settled(const QString& database) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000) {
        const auto rows = test::queryFirebird(
            database,
            "SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
            "AND MON$SYSTEM_FLAG = 0");
        if (rows.value(0).value(0).toInt() == 0) return true;
        QThread::msleep(50);
    }
    return false;
}

QString version(const QString& database) {
    return test::queryFirebird(database, "SELECT VERSAO FROM GER_DBVERSAO")
        .value(0)
        .value(0)
        .toString();
}

unsigned seedOfTheKills() {
    const unsigned seed = qEnvironmentVariableIsSet("QV_KILL_SEED")
                              ? qEnvironmentVariableIntValue("QV_KILL_SEED")
                              : kDefaultSeed;
    std::printf("kill test seed %u (QV_KILL_SEED repeats it)\n", seed);
    std::fflush(stdout);
    return seed;
}

class KilledRuns : public ::testing::Test {
  protected:
    void SetUp() override {
        QString reason;
        server = test::FirebirdServer::start(reason);
        if (!server) GTEST_SKIP() << reason.toStdString();
        const QString url = server->url("template.fdb");
        db::createFirebirdDatabase(url, test::kFirebirdUser, test::kFirebirdPassword);
        test::execFirebird(url, schema());
        ASSERT_EQ(test::queryFirebird(url, "SELECT MON$FORCED_WRITES FROM MON$DATABASE")
                      .value(0)
                      .value(0)
                      .toInt(),
                  1);
        for (const auto& [name, text] :
             {std::pair{"kill.sql", script()}, std::pair{"update.sql", updateScript()}}) {
            QFile file(work.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text);
        }
    }

    // A copy of the template database and a settings folder that points the program at it.
    QString freshCopy(const QString& name) {
        const QString folder = work.filePath(name);
        QDir().mkpath(folder);
        const QString url = server->url(name + ".fdb");
        const QString file = url.mid(url.indexOf(':', url.indexOf('/')) + 1);
        const QString templ = server->url("template.fdb");
        EXPECT_TRUE(QFile::copy(templ.mid(templ.indexOf(':', templ.indexOf('/')) + 1), file));
        QFile settings(folder + "/conexao.dat");
        EXPECT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("BANCODADOS=INTERBASE\r\nDATABASE=" + url.toLocal8Bit() + "\r\n");
        return url;
    }

    // Starts the run of `script`; kills it after `killAfterMs` unless it has ended; milliseconds
    // it ran.
    qint64 run(const QString& name, int killAfterMs, const QString& script = "kill.sql") {
        QProcess cli;
        cli.setWorkingDirectory(work.filePath(name));
        QElapsedTimer clock;
        clock.start();
        cli.start(QStringLiteral(QV_CLI_PATH),
                  {"run", "--dir", work.filePath(name), "--script", work.filePath(script)});
        EXPECT_TRUE(cli.waitForStarted());
        if (!cli.waitForFinished(killAfterMs)) {
            cli.kill();
            cli.waitForFinished();
        }
        return clock.elapsed();
    }

    // Runs `script` `trials` times on fresh copies, each killed at a random moment of `span`
    // milliseconds, then hands the copy to `check` (its folder's name and its URL).
    void killAtRandomMoments(qint64 span, int trials, const QString& script,
                             const std::function<void(const QString&, const QString&)>& check) {
        const unsigned seed = seedOfTheKills();
        RecordProperty("seed", int(seed));
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> moment(0, int(span));
        for (int trial = 1; trial <= trials; ++trial) {
            const int killAfter = moment(random);
            SCOPED_TRACE(QStringLiteral("seed %1, trial %2, killed after %3 ms")
                             .arg(seed)
                             .arg(trial)
                             .arg(killAfter)
                             .toStdString());
            const QString name = QStringLiteral("trial%1").arg(trial);
            const QString url = freshCopy(name);
            run(name, killAfter, script);
            ASSERT_TRUE(settled(url));
            check(name, url);
        }
    }

    QTemporaryDir work;
    std::unique_ptr<test::FirebirdServer> server;
};

}  // namespace

TEST_F(KilledRuns, EveryStatementIsAppliedAndRecordedTogetherOrNeither) {
    // An uninterrupted run sets the span in which the kills fall.
    const QString whole = freshCopy("whole");
    const qint64 span = run("whole", 600000);
    ASSERT_TRUE(settled(whole));
    const Outcome complete = inspect(whole);
    ASSERT_EQ(complete.applied, kStatements) << complete.faults.join('\n').toStdString();
    ASSERT_TRUE(complete.faults.isEmpty()) << complete.faults.join('\n').toStdString();

    int cutShort = 0;
    killAtRandomMoments(span, kTrials, "kill.sql", [&](const QString&, const QString& url) {
        const Outcome outcome = inspect(url);
        EXPECT_TRUE(outcome.faults.isEmpty()) << outcome.faults.join('\n').toStdString();
        cutShort += outcome.applied > 0 && outcome.applied < kStatements;
    });
    // Some kills fall before the first statement or after the last; not all of them may.
    std::printf("%d of %d runs were cut between their first and their last statement\n", cutShort,
                kTrials);
    EXPECT_GT(cutShort, 0);
}

TEST_F(KilledRuns, AResumedRunCompletesTheUpdateWithEveryStatementAppliedOnce) {
    const QString whole = freshCopy("whole");
    const qint64 span = run("whole", 600000, "update.sql");
    ASSERT_TRUE(settled(whole));
    ASSERT_EQ(version(whole), "5.18");

    int halfWay = 0;
    killAtRandomMoments(
        span, kResumedTrials, "update.sql", [&](const QString& name, const QString& url) {
            const QString killedAt = version(url);
            halfWay += killedAt == "5.18X";
            const test::ProgramResult resumed =
                test::runProgram(QV_CLI_PATH,
                                 {"run", "--dir", work.filePath(name), "--script",
                                  work.filePath("update.sql"), "--resume"},
                                 work.filePath(name), 120000);
            // Killed after the final version was set: there is nothing left to resume.
            EXPECT_EQ(resumed.exitCode, killedAt == "5.18" ? 2 : 0) << resumed.err.toStdString();
            const QString log = resumed.out.trimmed().split('\n').last();
            EXPECT_EQ(test::fileLines(log).size(), 1)
                << "the resumed run's log holds its header only";

            const Outcome outcome = inspect(url);
            EXPECT_EQ(outcome.applied, kStatements);  // every counter exactly 1, every object made
            EXPECT_TRUE(outcome.faults.isEmpty()) << outcome.faults.join('\n').toStdString();
            EXPECT_EQ(test::queryFirebird(url,
                                          "SELECT COUNT(*) FROM GER_SQL_EXECUTADO WHERE GUID_SQL "
                                          "= '" +
                                              guid(0) + "'")
                          .value(0)
                          .value(0)
                          .toInt(),
                      1);
            EXPECT_EQ(version(url), "5.18");
        });
    std::printf("%d of %d runs were killed half-way through the update\n", halfWay, kResumedTrials);
    EXPECT_GT(halfWay, 0);
}
