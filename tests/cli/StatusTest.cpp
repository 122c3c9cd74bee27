// quorvane-cli status on the demo database before, half-way through and after the embedded
// update, as a user runs it: what it tells, its exit codes, and that it changes nothing.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "common/ProgramRun.h"
#include "common/QtPrinters.h"
#include "db/QtBackend.h"
#include "db/sql/Connection.h"
#include "script/Scripts.h"
#include "support/FirebirdFixture.h"

namespace {

using Result = qv::test::ProgramResult;

// Five minutes for each program run: the demo's creation and a full embedded update run inside
// one.
constexpr int kTimeoutMs = 300000;

// Runs the CLI from workDir, so any file the program drops in its working folder lands there.
Result cli(const QStringList& args, const QString& workDir) {
    return qv::test::runProgram(QStringLiteral(QV_CLI_PATH), args, workDir, kTimeoutMs);
}

// An ASSERT here leaves only this helper, not the test. The test goes on after a failed open, with
// the failure already recorded.
void writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
}

// Every row of every table of the database, and every file under the folders.
QStringList everything(const QString& database, const QStringList& folders) {
    // Opens a connection of its own and closes it before returning, so the snapshot never holds
    // the database open while the CLI runs. User tables only (system flag 0), in name order; each
    // table's rows in the order the select returns them.
    qv::db::Connection connection(qv::db::qtBackendFactory());
    connection.request = qv::test::firebirdRequest(database);
    connection.open();
    const auto rows = [&](const QString& sql) {
        return connection.backend().execute(sql, {}).rows;
    };
    QStringList out;
    for (const auto& table : rows("select trim(RDB$RELATION_NAME) from RDB$RELATIONS "
                                  "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1")) {
        const QString name = table.first().toString();
        for (const auto& row : rows("select * from " + name)) {
            QStringList values;
            for (const QVariant& v : row) values << v.toString();
            out << name + ": " + values.join('|');
        }
    }
    connection.close();
    // Every entry under each folder, hidden ones and subfolders included, so a log or temporary
    // file that a status run leaves behind shows up in the comparison.
    for (const QString& folder : folders)
        for (QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            out << "file " + it.next();
    return out;
}

// -1 stays in each field when no counts line is found, so later comparisons fail too rather than
// pass on zeros.
struct Counts {
    int applied = -1, pending = -1, unguarded = -1;
};

// The last line, which scripts read.
Counts countsOf(const Result& r) {
    // Anchored to the end of the output: the counts must be the very last line, not just somewhere
    // in it.
    static const QRegularExpression last(
        QStringLiteral("\\napplied (\\d+), pending (\\d+), unguarded (\\d+)\\n$"));
    const QRegularExpressionMatch m = last.match(r.out);
    if (!m.hasMatch()) {
        ADD_FAILURE() << "no counts line in:\n" << r.out.toStdString() << r.err.toStdString();
        return {};
    }
    return {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
}

QStringList listed(const Result& r) {
    QStringList out;
    for (const QString& line : r.out.split('\n'))
        if (line.startsWith("  line ")) out << line;
    return out;
}

// The embedded script up to a statement a third of the way in: the statements for Firebird
// stand in the script's first half.
QByteArray firstPartOfTheUpdate() {
    const QStringList lines = qv::embeddedScriptLines();
    qsizetype cut = lines.size() / 3;
    while (!lines.at(cut).startsWith("{GUID_")) ++cut;
    return lines.mid(0, cut).join('\n').toUtf8() + '\n';
}

// Each test gets a fresh temporary folder holding a new demo database, created by the CLI's demo
// command in SetUp.
class Status : public ::testing::Test {
  protected:
    QTemporaryDir work;
    // Fields are initialised in declaration order: demo needs work, and database needs demo.
    // Moving work below them would build the paths from a folder not yet made.
    QString demo = work.filePath("demo");
    QString database = demo + "/DEMO.FDB";
    QString cwd = work.filePath("cwd");

    void SetUp() override {
        // The working folder is made empty beforehand, so a status run that writes a file there is
        // caught by the snapshot.
        ASSERT_TRUE(QDir().mkpath(cwd));
        const Result created = cli({"demo", "--dir", demo}, work.path());
        ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    }

    // A status that leaves the database and the folders exactly as they were.
    Result status(const QStringList& extra = {}) {
        // Snapshots every row and every file in the demo and working folders before and after the
        // run. The first output line must name the database with the platform's separators.
        const QStringList before = everything(database, {demo, cwd});
        const Result r = cli(QStringList{"status", "--dir", demo} + extra, cwd);
        EXPECT_EQ(everything(database, {demo, cwd}), before) << "status changed something";
        EXPECT_TRUE(r.out.startsWith("database: " + QDir::toNativeSeparators(database) +
                                     " (InterBase/Firebird)\n"))
            << r.out.toStdString();
        return r;
    }
};

// The statement listing defaults to 20 lines. Exit code 1 marks a database still to be updated or
// one with an interrupted update; 0 marks one that is up to date.
TEST_F(Status, FollowsTheUpdateFromBeforeThroughAnInterruptionToAfter) {
    const Result before = status();
    EXPECT_EQ(before.exitCode, 1) << before.err.toStdString();
    EXPECT_TRUE(before.out.contains("\nversion: 5.17\n"));
    EXPECT_TRUE(before.out.contains("\nthe script expects: 5.17 (and updates to 5.18)\n"));
    EXPECT_TRUE(before.out.contains("\nverdict: agrees"));
    const Counts all = countsOf(before);
    EXPECT_EQ(all.applied, 0);
    EXPECT_GT(all.pending, 900);
    EXPECT_GE(all.unguarded, 1);  // the final version update has no GUID
    const QStringList first = listed(before);
    ASSERT_EQ(first.size(), 20);
    EXPECT_EQ(first.first(),
              "  line 5: UPDATE GER_DBVERSAO SET VERSAO = '5.18X', RELEASE_BANCO = 0;");
    // The statement text after "line N: " is at most 80 characters wide.
    for (const QString& line : first)
        EXPECT_LE(line.size() - line.indexOf(": ") - 2, 80) << line.toStdString();

    // An update that stopped half-way: the statements it ran are applied, the rest pending.
    writeFile(work.filePath("half.sql"), firstPartOfTheUpdate());
    // Runs only the first part of the embedded script, to leave the database as an update cut off
    // half-way would.
    ASSERT_EQ(cli({"run", "--dir", demo, "--script", work.filePath("half.sql")}, cwd).exitCode, 0);
    const Result half = status({"--list", "3"});
    EXPECT_EQ(half.exitCode, 1) << half.err.toStdString();
    EXPECT_TRUE(half.out.contains("\nversion: 5.18X\n"));
    EXPECT_TRUE(
        half.out.contains("\nverdict: an interrupted update of this script: "
                          "'quorvane-cli run --resume' continues it\n"));
    const Counts halfWay = countsOf(half);
    EXPECT_GT(halfWay.applied, 0);
    EXPECT_GT(halfWay.pending, 0);
    // Every guarded statement is either applied or pending, so their sum equals the pending count
    // before the run began.
    EXPECT_EQ(halfWay.applied + halfWay.pending, all.pending);
    EXPECT_EQ(halfWay.unguarded, all.unguarded);
    EXPECT_EQ(listed(half).size(), 3);
    // --list 0 keeps the counts but lists no statement.
    EXPECT_EQ(listed(status({"--list", "0"})).size(), 0);

    // Resumed, the update completes without repeating a statement.
    const Result resumed = cli({"run", "--dir", demo, "--resume"}, cwd);
    EXPECT_EQ(resumed.exitCode, 0) << resumed.err.toStdString();
    // The resumed run prints two lines: how many ledger statements it skipped, then the path of
    // its log.
    const QStringList out = resumed.out.trimmed().split('\n');
    ASSERT_EQ(out.size(), 2) << resumed.out.toStdString();
    EXPECT_EQ(out.first(),
              QStringLiteral("skipped %1 statements already in the ledger").arg(halfWay.applied));
    EXPECT_EQ(qv::test::fileLines(out.last()).size(), 1) << "the log holds only its header";
    // The count minus the distinct count is zero only when no GUID appears twice in the ledger, so
    // the resume repeated no statement.
    EXPECT_EQ(qv::test::queryFirebird(database,
                                      "select count(*) - count(distinct GUID_SQL) "
                                      "from GER_SQL_EXECUTADO")
                  .first()
                  .first()
                  .toInt(),
              0);

    const Result after = status();
    EXPECT_EQ(after.exitCode, 0) << after.err.toStdString();
    EXPECT_TRUE(after.out.contains("\nversion: 5.18\n"));
    EXPECT_TRUE(after.out.contains("\nverdict: updated: the database stands at the version"));
    const Counts done = countsOf(after);
    EXPECT_EQ(done.applied, all.pending);
    EXPECT_EQ(done.pending, 0);
    EXPECT_EQ(done.unguarded, all.unguarded);
    EXPECT_TRUE(listed(after).isEmpty());

    // Killed after its last statement with a GUID: the final version is still to be set.
    qv::test::execFirebird(database, {"update GER_DBVERSAO set VERSAO = '5.18X'"});
    const Result last = status();
    EXPECT_EQ(last.exitCode, 1);
    EXPECT_TRUE(last.out.contains("\nverdict: an interrupted update"));
    EXPECT_EQ(countsOf(last).pending, 0);
}

// A small update of the demo from 5.17 to 5.18 with GUIDs of 36 characters. Its first statement
// fails and is tolerated; the third loses the "TRY" of COUNTRY and fails, tolerated too.
QByteArray smallUpdate() {
    return "//VERSAO_ATUALIZACAO=5.18;\n"
           "VERSAOBANCO=5.17;\n"
           "{GUID_0A1B2C3D-0000-4000-8000-000000000001}TRY DROP TABLE ABC_NADA;\n"
           "{GUID_0A1B2C3D-0000-4000-8000-000000000002}CREATE TABLE ABC_T (A INTEGER);\n"
           "{GUID_0A1B2C3D-0000-4000-8000-000000000003}UPDATE X SET COUNTRY = 1;\n"
           "{GUID_0A1B2C3D-0000-4000-8000-000000000004}INSERT INTO ABC_T VALUES (1);\n"
           "UPDATE GER_DBVERSAO SET VERSAO = '5.18';\n";
}

const char* const kTryInWord =
    "warning: line 5: the TRY that marks the statement's failure as tolerated is taken from the "
    "word COUNTRY";

// Ledger rows written for smallUpdate's statements, picked out by their shared GUID prefix.
int scriptRows(const QString& database) {
    return qv::test::queryFirebird(database,
                                   "select count(*) from GER_SQL_EXECUTADO where GUID_SQL "
                                   "starting with '0A1B2C3D'")
        .first()
        .first()
        .toInt();
}

// Done is done: what ran without its row (two tolerated failures) counts apart, not as pending.
TEST_F(Status, AFinishedUpdateWithFailedTriesIsDone) {
    writeFile(work.filePath("small.sql"), smallUpdate());
    const QStringList script{"--script", work.filePath("small.sql")};
    const Result ran = cli(QStringList{"run", "--dir", demo} + script, cwd);
    ASSERT_EQ(ran.exitCode, 0) << ran.err.toStdString();
    // The run itself warns about the misplaced TRY as well; the status run below warns again under
    // its own name.
    EXPECT_TRUE(ran.err.contains("quorvane-cli run: " + QString(kTryInWord)))
        << ran.err.toStdString();

    const Result after = status(script);
    EXPECT_EQ(after.exitCode, 0) << after.out.toStdString();
    EXPECT_TRUE(
        after.out.contains("\nverdict: updated: the database stands at the version the "
                           "script brings"))
        << after.out.toStdString();
    EXPECT_TRUE(after.out.contains("(2 applied, 0 pending, 2 not recorded)"));
    EXPECT_TRUE(after.out.endsWith("\nnot recorded 2\napplied 2, pending 0, unguarded 1\n"))
        << after.out.toStdString();
    EXPECT_TRUE(after.err.contains("quorvane-cli status: " + QString(kTryInWord)));
}

// GUID_SQL too narrow for the script's GUIDs: warned before the first statement, the run applies
// everything, records nothing and says so in one log line; a resumed run refuses the database.
TEST_F(Status, ALedgerTooNarrowIsWarnedToldAndRefusedForAResume) {
    // Recreates the ledger with GUID_SQL 32 characters wide, four short of the script's
    // 36-character GUIDs.
    qv::test::execFirebird(database, {"DROP TABLE GER_SQL_EXECUTADO",
                                      "CREATE TABLE GER_SQL_EXECUTADO (GUID_SQL VARCHAR(32) NOT "
                                      "NULL, SQL_EXECUTADO BLOB SUB_TYPE TEXT, DTA_EXECUCAO "
                                      "TIMESTAMP NOT NULL)"});
    writeFile(work.filePath("small.sql"), smallUpdate());
    const QStringList script{"--script", work.filePath("small.sql")};
    const QString narrow =
        "warning: line 3: GUID 0A1B2C3D-0000-4000-8000-000000000001 has 36 characters, more than "
        "the 32 that GUID_SQL of the database's GER_SQL_EXECUTADO holds (4 statements' GUIDs do "
        "not fit)";

    const Result before = status(script);
    EXPECT_EQ(before.exitCode, 1);
    EXPECT_TRUE(before.err.contains("quorvane-cli status: " + narrow)) << before.err.toStdString();

    const Result ran = cli(QStringList{"run", "--dir", demo} + script, cwd);
    EXPECT_EQ(ran.exitCode, 1) << ran.err.toStdString();
    EXPECT_TRUE(ran.err.contains("quorvane-cli run: " + narrow)) << ran.err.toStdString();
    // The log path is the last line of the run's standard output. The log holds its header and one
    // line about statements that could not be recorded.
    const QStringList log = qv::test::fileLines(ran.out.trimmed().split('\n').last());
    ASSERT_EQ(log.size(), 2) << log.join('|').toStdString();
    EXPECT_TRUE(log.last().startsWith(
        "2 comando(s) executado(s) não puderam ser registrados em GER_SQL_EXECUTADO; o primeiro, "
        "na linha 4 (GUID: 0A1B2C3D-0000-4000-8000-000000000002): "))
        << log.last().toStdString();
    EXPECT_TRUE(log.last().contains("string right truncation")) << log.last().toStdString();
    EXPECT_EQ(scriptRows(database), 0);
    // The INSERT ran once even though nothing was recorded.
    EXPECT_EQ(qv::test::queryFirebird(database, "select count(*) from ABC_T").first().first(), 1);

    qv::test::execFirebird(database, {"update GER_DBVERSAO set VERSAO = '5.18X'"});
    // A resume finds the ledger too narrow and refuses with exit code 3 before running anything.
    // ABC_T still holds exactly one row afterwards.
    const Result resumed = cli(QStringList{"run", "--dir", demo, "--resume"} + script, cwd);
    EXPECT_EQ(resumed.exitCode, 3);
    EXPECT_TRUE(
        resumed.err.contains("A coluna GUID_SQL de GER_SQL_EXECUTADO comporta 32 "
                             "caracteres, menos que os 36 do GUID mais longo do script "
                             "(linha 3)"))
        << resumed.err.toStdString();
    EXPECT_EQ(qv::test::queryFirebird(database, "select count(*) from ABC_T").first().first(), 1);
}

TEST_F(Status, CannotTellWithoutADatabaseOrItsTablesAndRefusesWrongArguments) {
    struct Case {
        const char* name;
        QStringList args;     // after "status --dir DIR"
        QByteArray settings;  // conexao.dat of DIR; empty: the demo's
        int exitCode;
        const char* message;  // in standard error
    };
    // An empty Firebird database, lacking the demo's tables, for the case that can connect but
    // read no version.
    qv::test::FirebirdDatabase bare;  // no version table, no ledger
    const Case cases[] = {
        {"a database that does not exist",
         {},
         "BANCODADOS=INTERBASE\r\nDATABASE=" + work.filePath("absent.fdb").toLocal8Bit() + "\r\n",
         3,
         "Erro tentando conectar com o Banco de Dados"},
        {"a database without the version table or the ledger",
         {},
         "BANCODADOS=INTERBASE\r\nDATABASE=" + bare.path().toLocal8Bit() + "\r\n",
         3,
         "the version could not be read from GER_DBVERSAO"},
        {"an unknown switch", {"--bogus"}, {}, 64, "unexpected argument '--bogus'"},
        {"a list that is not a number", {"--list", "many"}, {}, 64, "--list needs a number"},
        {"a negative list", {"--list", "-1"}, {}, 64, "--list needs a number"},
        {"a list without its value", {"--list"}, {}, 64, "--list needs a value"},
        {"a script file that is not there", {"--script", "absent.sql"}, {}, 64, "absent.sql"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        // Cases with no settings of their own run against the demo folder, so only the arguments
        // are at fault.
        QString dir = demo;
        if (!c.settings.isEmpty()) {
            dir = folder.path();
            writeFile(folder.filePath("conexao.dat"), c.settings);
        }
        const Result r = cli(QStringList{"status", "--dir", dir} + c.args, cwd);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        // Each refusal writes nothing to standard output and leaves the working folder empty: no
        // log, no partial report.
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(QDir(cwd).isEmpty());
    }
}

}  // namespace
