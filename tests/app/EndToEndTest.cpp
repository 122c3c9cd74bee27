// The two programs as a user runs them, on real Firebird databases.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/ProgramRun.h"
#include "common/QtPrinters.h"
#include "support/FirebirdFixture.h"

using namespace qv;

namespace {

using Result = test::ProgramResult;

// Every program runs on Qt's offscreen platform so that the window can start without a display.
// The default wait is 180000 ms, three minutes.
Result runProgram(const QString& program, const QStringList& args, const QString& workDir,
                  int timeoutMs = 180000) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return test::runProgram(program, args, workDir, timeoutMs, env);
}

Result cli(const QStringList& args, const QString& workDir) {
    return runProgram(QV_CLI_PATH, args, workDir);
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

using test::logsIn;

// Returns empty when the table has no rows; otherwise the first column of the first row, trimmed
// of surrounding whitespace.
QString versionOf(const QString& database) {
    const auto rows = test::queryFirebird(database, "select VERSAO from GER_DBVERSAO");
    return rows.isEmpty() ? QString() : rows.first().first().toString().trimmed();
}

// A settings folder for a database of a version table only.
struct SmallDatabase {
    test::FirebirdDatabase db;
    QTemporaryDir folder;
    // The settings file names the database by its path in local 8-bit encoding under the INTERBASE
    // kind, so each run connects to this very file. The release column is 0.
    explicit SmallDatabase(const QString& version) {
        db.exec({"CREATE TABLE GER_DBVERSAO (VERSAO VARCHAR(10), RELEASE_BANCO INTEGER)",
                 "INSERT INTO GER_DBVERSAO VALUES ('" + version + "', 0)"});
        writeFile(folder.filePath("conexao.dat"),
                  "BANCODADOS=INTERBASE\r\nDATABASE=" + db.path().toLocal8Bit() + "\r\n");
    }
    QString dir() const { return folder.path(); }
};

}  // namespace

// A fresh demo database at 5.17 in `dir`; its database file's path, or empty.
QString makeDemo(const QString& dir) {
    // The database path is read back from the DATABASE= line the demo writes. mid(9) skips the
    // nine characters of "DATABASE=", and a file without that line gives an empty string.
    const Result r = cli({"demo", "--dir", dir}, QDir::tempPath());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    for (const QString& line : test::fileLines(dir + "/conexao.dat"))
        if (line.startsWith("DATABASE=")) return line.mid(9);
    return {};
}

// A zero exit from "demo --help" counts as the demo command being present; otherwise every test of
// the fixture is skipped.
bool demoBuilt() {
    return cli({"demo", "--help"}, QDir::tempPath()).exitCode == 0;
}

struct DemoDatabase : ::testing::Test {
    QTemporaryDir work;
    QString demo = work.filePath("demo");
    QString database;
    void SetUp() override {
        if (!demoBuilt()) GTEST_SKIP() << "quorvane-cli demo is not built";
        database = makeDemo(demo);
        ASSERT_FALSE(database.isEmpty());
        // Each test starts from 5.17, the version the demo script expects, so the first run lifts
        // it to 5.18.
        ASSERT_EQ(versionOf(database), "5.17");
    }
};

TEST_F(DemoDatabase, CommandLineUpdatesItOnceAndThenFindsItUpToDate) {
    // The program prints the path of its log on standard output, and a clean run logs a single
    // line.
    const Result first = cli({"run", "--dir", demo}, work.path());
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    const QString log = first.out.trimmed();
    EXPECT_TRUE(log.startsWith(
        QDir::toNativeSeparators(work.path())));  // the working folder, named in full
    EXPECT_EQ(test::fileLines(log).size(), 1) << test::fileLines(log).join('\n').toStdString();
    EXPECT_EQ(versionOf(database), "5.18");

    // The script expects 5.17: a second run stops at its version check and changes nothing.
    const Result second = cli({"run", "--dir", demo}, work.path());
    EXPECT_EQ(second.exitCode, 2);
    EXPECT_TRUE(second.err.contains("Versão Atual do Banco [5.18]")) << second.err.toStdString();
    EXPECT_EQ(test::fileLines(second.out.trimmed()).size(), 1);
    EXPECT_EQ(versionOf(database), "5.18");
}

TEST_F(DemoDatabase, WindowInAutomaticModeRunsOnceAndClosesByItself) {
    // The window gets its switches as on a real start, with a two-minute limit. In automatic mode
    // it must run the update, exit with code 0 and leave its one-line log in the working folder.
    const Result w = runProgram(QV_WINDOW_PATH, {"/DIR=" + demo, "/EXE=AUTO"}, work.path(), 120000);
    EXPECT_EQ(w.exitCode, 0) << w.err.toStdString();
    const QStringList logs = logsIn(work.path());
    ASSERT_EQ(logs.size(), 1);
    EXPECT_EQ(test::fileLines(work.filePath(logs.first())).size(), 1);
    EXPECT_EQ(versionOf(database), "5.18");
}

// At version 2.12 the run asks the all-clients confirmation. Without --yes the answer is No, so it
// exits with 2 before any log is opened or any statement runs.
TEST(EndToEnd, Version212DeclinedLeavesNoLogAndNoChange) {
    SmallDatabase small("2.12");
    writeFile(small.folder.filePath("update.sql"), "CREATE TABLE T_NOVA (A INTEGER);\n");
    const Result r = cli({"run", "--script", "update.sql"}, small.dir());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("TODOS OS CLIENTES DEVEM EXECUTAR ESTE PROCESSO!"));
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(logsIn(small.dir()).isEmpty());
    EXPECT_TRUE(
        small.db.rows("select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'T_NOVA'").isEmpty());

    // Answered Yes, the same script runs.
    const Result yes = cli({"run", "--yes", "--script", "update.sql"}, small.dir());
    EXPECT_EQ(yes.exitCode, 0) << yes.err.toStdString();
    EXPECT_EQ(logsIn(small.dir()).size(), 1);
    EXPECT_EQ(
        small.db.rows("select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'T_NOVA'").size(), 1);
}

// Each case gets a fresh 5.17 database. Exit 0 is a clean run and 1 a failed statement with two
// log lines. Exit 2 is a VERSAOBANCO check for 5.16 that stops before the table, and 3 a script
// whose statement lacks its ';'.
TEST(EndToEnd, ExitCodesOfTheCommandLine) {
    struct Case {
        const char* name;
        QByteArray script;
        int exitCode;
        int logLines;  // 0 or less: not counted
    };
    const Case cases[] = {
        {"clean", "CREATE TABLE T1 (A INTEGER);\nINSERT INTO T1 VALUES (1);\n", 0, 1},
        {"failure logged", "INSERT INTO T_ABSENT VALUES (1);\n", 1, 2},
        {"version mismatch", "VERSAOBANCO=5.16;\nCREATE TABLE T2 (A INTEGER);\n", 2, 1},
        {"no terminator", "CREATE TABLE T3 (A INTEGER)\n", 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallDatabase small("5.17");
        writeFile(small.folder.filePath("s.sql"), c.script);
        const Result r = cli(
            {"run", "--dir", small.dir(), "--script", small.folder.filePath("s.sql")}, small.dir());
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        const QStringList logs = logsIn(small.dir());
        // Every case, the unterminated script included, leaves exactly one log file; only its line
        // count is skipped when logLines is 0.
        ASSERT_EQ(logs.size(), 1);
        if (c.logLines > 0) {
            EXPECT_EQ(test::fileLines(small.folder.filePath(logs.first())).size(), c.logLines);
        }
    }
}

// A settings file naming a database file that does not exist makes the connection fail: exit 3,
// the error text once, and no log.
TEST(EndToEnd, ConnectionFailureShowsOneErrorAndRunsNothing) {
    QTemporaryDir folder;
    writeFile(
        folder.filePath("conexao.dat"),
        "BANCODADOS=INTERBASE\r\nDATABASE=" + folder.filePath("absent.fdb").toLocal8Bit() + "\r\n");
    const Result r = cli({"run", "--dir", folder.path()}, folder.path());
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.err.count("Erro tentando conectar com o Banco de Dados"), 1) << r.err.toStdString();
    EXPECT_TRUE(logsIn(folder.path()).isEmpty());

    // Usage errors exit with 64: an unknown option, and a script file that is not there.
    EXPECT_EQ(cli({"run", "--bogus"}, folder.path()).exitCode, 64);
    EXPECT_EQ(cli({"run", "--script", folder.filePath("none.sql")}, folder.path()).exitCode, 64);
}
