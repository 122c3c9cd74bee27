// Runs on a real embedded Firebird database, translated by the real dialect rules.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSet>
#include <QThread>
#include <thread>

#include "common/QtPrinters.h"
#include "core/Interruption.h"
#include "core/texts/UserTexts.h"
#include "db/QtBackend.h"
#include "db/firebird/CreateDatabase.h"
#include "runner/RunnerFixture.h"
#include "support/FirebirdFixture.h"

using namespace qv;
using namespace qv::test;

namespace {

// The cipher text is Base64: an ASCII column holds it in a quarter of a UTF8 one's space.
const QString kLedgerTable = QStringLiteral(
    "CREATE TABLE GER_SQL_EXECUTADO (GUID_SQL VARCHAR(36), "
    "SQL_EXECUTADO VARCHAR(8000) CHARACTER SET ASCII, DTA_EXECUCAO TIMESTAMP)");

// Replaces the fixture's translation hook with the real dialect translation, so each statement
// reaches Firebird in the form the rules produce.
void realTranslation(RunEnvironment& env) {
    env.translate = dialect::translateStatement;
}

// A run against a Firebird database reached through `database` (a file or host/port:path).
class FirebirdRun {
  public:
    // The working directory moves into a fresh work folder before the connection opens. That way
    // the log written under options.logFileName lands where failures() reads it, and the previous
    // directory is kept for the destructor.
    explicit FirebirdRun(const QString& database)
        : session(db::qtBackendFactory()),
          options(portugueseOptions()),
          te(dir.path() + "/bin/quorvane") {
        previousDir = QDir::currentPath();
        QDir().mkpath(dir.path() + "/work");
        QDir::setCurrent(dir.path() + "/work");
        session.kind = DatabaseKind::Firebird;
        options.databaseName = database;
        session.connection.request = firebirdRequest(database);
        realTranslation(te.env);
        session.connection.open();
    }
    // Restores the process's working directory; otherwise later tests would run inside a folder
    // that QTemporaryDir deletes.
    ~FirebirdRun() { QDir::setCurrent(previousDir); }

    RunResult run(const QStringList& lines) {
        // Each call runs the script over the same open session, so several runs in one object
        // share a connection and a log.
        return runScript(session, lines, options, te.env, ui);
    }
    QStringList failures() const {
        // mid(1) drops the log's first line, so only the lines after it are compared.
        return readLog(dir.path() + "/work/" + options.logFileName).mid(1);
    }

    // Declared before te on purpose: members are built in declaration order, and te's initializer
    // uses dir.path().
    QTemporaryDir dir;
    RecordingUi ui;
    db::DatabaseSession session;
    RunOptions options;
    TestEnvironment te;

  private:
    QString previousDir;
};

// Reads the ledger's GUIDs in execution-time order, trimmed of surrounding spaces, so they compare
// equal to guid(n) or to short names such as "D3".
QStringList ledgerGuids(const FirebirdDatabase& db) {
    QStringList out;
    for (const auto& row : db.rows("SELECT GUID_SQL FROM GER_SQL_EXECUTADO ORDER BY DTA_EXECUCAO"))
        out << row.value(0).toString().trimmed();
    return out;
}

// Builds a 36-character GUID whose last group is n padded to twelve digits; guid(7) ends in
// 000000000007.
QString guid(int n) {
    return QStringLiteral("0A1B2C3D-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}
// Wraps a GUID in the {GUID_...} marker that the runner reads at the start of a statement.
QString marker(int n) {
    return "{GUID_" + guid(n) + "}";
}

// Every kind of statement that Firebird runs, with failures of each reported form.
QStringList everyKind() {
    // The expected results are spelt out in the next test. Markers 1, 3, 4, 5 and 6 succeed and
    // are recorded. Marker 7's failure is logged with its GUID, and the unmarked DROP TABLE is
    // logged without one. Marker 8's TRY failure stays silent. Marker 9's NOT NULL change fails in
    // its DDL form, and ESPERA pauses 10000.
    return {
        "//VERSAO_ATUALIZACAO=7.02;",
        "VERSAOBANCO=5.17;",
        "RELEASEBANCO=0;",
        marker(1) + "CREATE TABLE ABC_ITEM (",
        "  CODIGO NUMBER(10,0) NOT NULL,",
        "  DESCRICAO VARCHAR2(60));",
        marker(2) + "{ORACLE}TRY DROP INDEX ABC_ITEM_I;",
        marker(3) + "INSERT INTO ABC_ITEM (CODIGO, DESCRICAO)",
        "  VALUES (1, ';');",
        marker(4) + "INSERT INTO ABC_ITEM (CODIGO) VALUES (2);",
        marker(5) +
            "{INTERBASE}{PROCEDURE}CREATE PROCEDURE ABC_LIMPA AS BEGIN DELETE FROM ABC_ITEM WHERE "
            "CODIGO = 0# END;",
        marker(6) + "{INTERBASE}{EXEC_PROCEDURE}ABC_LIMPA;",
        "ESPERA;",
        marker(7) + "INSERT INTO ABC_NADA VALUES (1);",
        "DROP TABLE ABC_NADA;",
        marker(8) + "TRY DROP TABLE ABC_NADA;",
        marker(9) + "ALTER TABLE ABC_ITEM MODIFY DESCRICAO NOT NULL;",
        marker(10) + "ALTER TABLE ABC_ITEM MODIFY CODIGO NULL;",
        "FECHA;",
        marker(11) + "//UPDATE ABC_ITEM SET DESCRICAO = NULL;",
    };
}

}  // namespace

// Each test gets a fresh database with the ledger table already created.
class FirebirdRunner : public testing::Test {
  protected:
    void SetUp() override { db.exec(kLedgerTable); }
    FirebirdDatabase db;
};

TEST_F(FirebirdRunner, EveryKindLogsItsFailuresAndRecordsItsSuccesses) {
    FirebirdRun first(db.path());
    const RunResult rep = first.run(everyKind());
    // ASSERT, because every later check depends on the run reaching the end; on failure the run's
    // error text is printed.
    ASSERT_EQ(rep.outcome, RunOutcome::CompletedWithFailures) << rep.error.toStdString();
    // The driver's messages span lines; the log keeps them as they are.
    const QString failures = first.failures().join("\r\n");
    EXPECT_EQ(failures,
              " GUID: " + guid(7) +
                  " - Comando: INSERT INTO ABC_NADA VALUES (1);  Erro:  Dynamic SQL Error\nSQL "
                  "error code = -204\n"
                  "Table unknown\nABC_NADA\nAt line 1, column 13\r\n"
                  "Comando: DROP TABLE ABC_NADA;  Erro:  unsuccessful metadata update\nDROP TABLE "
                  "ABC_NADA failed\n"
                  "SQL error code = -607\nInvalid command\nTable ABC_NADA does not exist\r\n"
                  "Comando: ALTER TABLE ABC_ITEM ALTER DESCRICAO SET NOT NULL  Erro::  "
                  "unsuccessful metadata "
                  "update\nCannot make field DESCRICAO of table ABC_ITEM NOT NULL because there "
                  "are NULLs present");

    // Exactly these five GUIDs reach the ledger, in the order their statements ran.
    EXPECT_EQ(ledgerGuids(db), (QStringList{guid(1), guid(3), guid(4), guid(5), guid(6)}));
    EXPECT_EQ(db.rows("SELECT CODIGO, DESCRICAO FROM ABC_ITEM ORDER BY CODIGO"),
              (QList<QVariantList>{{1, ";"}, {2, QVariant()}}));
    // CODIGO now admits null: the DDL form did what the catalogue update may not.
    EXPECT_EQ(
        db.rows(
            "SELECT COALESCE(RDB$NULL_FLAG, 0) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
            "'ABC_ITEM' AND RDB$FIELD_NAME = 'CODIGO'"),
        (QList<QVariantList>{{0}}));
    // ESPERA is the script's only pause, and the test environment records its length, 10000.
    EXPECT_EQ(first.te.pauses, QList<int>{10000});

    // Again: the failures of recorded statements stay silent; the others are logged again.
    FirebirdRun second(db.path());
    // The second run repeats the script on the same database and ledger.
    ASSERT_EQ(second.run(everyKind()).outcome, RunOutcome::CompletedWithFailures);
    // CREATE TABLE and CREATE PROCEDURE fail now, silently: the first run recorded them.
    EXPECT_EQ(second.failures().join("\r\n"), failures);
    // guid(3) appears twice: its INSERT ran again and was recorded again, so a recorded GUID does
    // not stop a statement from running in a later run.
    EXPECT_EQ(ledgerGuids(db).count(guid(3)), 2);
}

// reportToleratedFailures decides whether a failed TRY statement reaches the log: no line without
// it, one line with it.
TEST_F(FirebirdRunner, TryIsSilentUnlessTheMarkerIsPresent) {
    for (bool marker : {false, true}) {
        FirebirdRun r(db.path());
        r.options.reportToleratedFailures = marker;
        r.run({"TRY DROP TABLE ABC_NADA;"});
        EXPECT_EQ(r.failures().filter("Comando: DROP TABLE ABC_NADA;").size(), marker ? 1 : 0);
    }
}

// With MAXIMOREGISTROS=500, 499 and 500 affected rows commit, while 501 rolls back and logs the
// limit line for 500 against 501.
TEST_F(FirebirdRunner, LimitCommitsUpToItAndRollsBackBeyond) {
    db.exec("CREATE TABLE ABC_ALVO (N INTEGER)");
    for (int rows : {499, 500, 501}) {
        SCOPED_TRACE(rows);
        // Empties the target and the ledger each time, so the counts below refer to this run
        // alone.
        db.exec({"DELETE FROM ABC_ALVO", "DELETE FROM GER_SQL_EXECUTADO"});
        FirebirdRun r(db.path());
        // FIRST %1 takes exactly `rows` rows from a cross join of a system table with itself. A
        // single statement therefore crosses the limit or stays within it.
        const RunResult rep = r.run(
            {"MAXIMOREGISTROS=500;", "{GUID_L1}CREATE TABLE ABC_DDL (A INTEGER);",
             QStringLiteral(
                 "{GUID_L2}insert into ABC_ALVO SELECT FIRST %1 1 FROM RDB$RELATION_FIELDS A, "
                 "RDB$RELATION_FIELDS B;")
                 .arg(rows)});
        EXPECT_NE(rep.outcome, RunOutcome::Error) << rep.error.toStdString();
        // Only 501, one row past the limit, rolls back.
        const bool rolledBack = rows > 500;
        EXPECT_EQ(db.rows("SELECT COUNT(*) FROM ABC_ALVO"),
                  (QList<QVariantList>{{rolledBack ? 0 : rows}}));
        EXPECT_EQ(r.failures().filter("Limite").size(), rolledBack ? 1 : 0);
        if (rolledBack) {
            EXPECT_EQ(r.failures().last(), texts::limitExceededLine(500, 501));
        }
        // The ledger rows share the transaction: rolled back with the statement.
        EXPECT_EQ(db.rows("SELECT COUNT(*) FROM GER_SQL_EXECUTADO WHERE GUID_SQL = 'L2'"),
                  (QList<QVariantList>{{rolledBack ? 0 : 1}}));
    }
}

// FECHA closes the connection while the limit transaction still holds row 1. The row is committed
// rather than lost, and one implicit-commit line is logged.
TEST_F(FirebirdRunner, LimitOnAConnectionClosedByFechaCommitsImplicitly) {
    db.exec("CREATE TABLE ABC_ALVO (N INTEGER)");
    FirebirdRun r(db.path());
    r.run({"MAXIMOREGISTROS=500;", "insert into ABC_ALVO VALUES (1);", "FECHA;",
           "insert into ABC_ALVO VALUES (2);"});
    EXPECT_EQ(db.rows("SELECT N FROM ABC_ALVO ORDER BY N"), (QList<QVariantList>{{1}, {2}}));
    EXPECT_EQ(r.failures(), QStringList{texts::implicitCommitLine()});
}

// Firebird checks a primary key over duplicate values only when the transaction commits.
TEST_F(FirebirdRunner, PrimaryKeyRefusedAtCommitRollsBackEverythingSinceTheLimitAndSaysSo) {
    const QString rollback =
        texts::limitRolledBackLine(texts::userTexts(Language::Portuguese), 500);
    const QStringList sinceTheLimit = {
        "MAXIMOREGISTROS=500;", "{GUID_D1}insert into ABC_DUP VALUES (2);",
        "{GUID_D2}ALTER TABLE ABC_DUP ADD CONSTRAINT ABC_DUP_PK PRIMARY KEY (N);"};
    // Both endings are tried. FECHA reports the refused commit and lets the run go on. At the
    // run's end, the refusal becomes the run's error.
    for (bool fecha : {true, false}) {
        SCOPED_TRACE(fecha ? "FECHA" : "end of the run");
        // RECREATE resets the table to two rows of 1, so the primary key added by D2 cannot hold.
        // The ledger is emptied so only this run's GUIDs count.
        db.exec({"RECREATE TABLE ABC_DUP (N INTEGER NOT NULL)", "INSERT INTO ABC_DUP VALUES (1)",
                 "INSERT INTO ABC_DUP VALUES (1)", "DELETE FROM GER_SQL_EXECUTADO"});
        FirebirdRun r(db.path());
        const QStringList after = {"FECHA;", "{GUID_D3}insert into ABC_DUP VALUES (3);"};
        const RunResult rep = r.run(fecha ? sinceTheLimit + after : sinceTheLimit);
        const QStringList log = r.failures();
        // Exactly two lines: the key refusal and the rollback line naming the limit 500.
        ASSERT_EQ(log.size(), 2) << log.join("\n").toStdString();
        EXPECT_TRUE(log.first().contains("PRIMARY or UNIQUE KEY")) << log.first().toStdString();
        EXPECT_EQ(log.last(), rollback);
        if (fecha) {
            // Told on FECHA; the run went on, and what followed committed on its own.
            EXPECT_EQ(rep.outcome, RunOutcome::CompletedWithFailures);
            EXPECT_TRUE(log.first().startsWith("Comando: FECHA;  Erro:  "));
            // D1's row with value 2 went with the rolled-back transaction, while 3, inserted after
            // FECHA, stayed.
            EXPECT_EQ(db.rows("SELECT N FROM ABC_DUP ORDER BY N"),
                      (QList<QVariantList>{{1}, {1}, {3}}));
            // Only D3 is recorded: D1's and D2's ledger rows were in the transaction that rolled
            // back.
            EXPECT_EQ(ledgerGuids(db), QStringList{"D3"});
        } else {
            EXPECT_EQ(rep.outcome, RunOutcome::Error);
            // At the run's end the refusal is logged as "Erro:  " followed by the run's error
            // text.
            EXPECT_EQ(log.first(), "Erro:  " + rep.error);
            EXPECT_EQ(db.rows("SELECT N FROM ABC_DUP ORDER BY N"), (QList<QVariantList>{{1}, {1}}));
            EXPECT_TRUE(ledgerGuids(db).isEmpty());
        }
    }
}

// A statement with a GUID commits together with its ledger row: a commit that Firebird refuses
// leaves neither, and is logged as any failure; a ledger row that it refuses (a GUID too long for
// its column) leaves the statement committed, without a word.
TEST_F(FirebirdRunner, StatementAndItsLedgerRowCommitTogether) {
    db.exec({"CREATE TABLE ABC_DUP (N INTEGER NOT NULL)", "INSERT INTO ABC_DUP VALUES (1)",
             "INSERT INTO ABC_DUP VALUES (1)"});
    // Forty characters exceed the 36-character GUID_SQL column, so only this statement's ledger
    // insert fails.
    const QString tooLong = QString(40, QLatin1Char('F'));
    FirebirdRun r(db.path());
    const RunResult rep =
        r.run({"{GUID_D1}ALTER TABLE ABC_DUP ADD CONSTRAINT ABC_DUP_PK PRIMARY KEY (N);",
               "{GUID_" + tooLong + "}insert into ABC_DUP VALUES (2);",
               "{GUID_D3}insert into ABC_DUP VALUES (3);"});
    EXPECT_EQ(rep.outcome, RunOutcome::CompletedWithFailures) << rep.error.toStdString();
    const QStringList log = r.failures();
    ASSERT_EQ(log.size(), 2) << log.join("\n").toStdString();
    EXPECT_TRUE(
        log.first().startsWith(" GUID: D1 - Comando: ALTER TABLE ABC_DUP ADD CONSTRAINT "
                               "ABC_DUP_PK PRIMARY KEY (N);  Erro:  "))
        << log.first().toStdString();
    EXPECT_TRUE(log.first().contains("PRIMARY or UNIQUE KEY")) << log.first().toStdString();
    // The statement whose row the ledger refused stays applied, and the log says so.
    EXPECT_TRUE(log.last().startsWith(
        texts::statementsNotRecordedLine(portugueseTexts(), 1, 2, tooLong, QString())))
        << log.last().toStdString();
    // The reason given is Firebird's own truncation message.
    EXPECT_TRUE(log.last().contains("string right truncation")) << log.last().toStdString();
    // The key constraint does not exist, because its commit was refused together with D1's ledger
    // row.
    EXPECT_TRUE(
        db.rows("SELECT 1 FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = 'ABC_DUP_PK'")
            .isEmpty());
    // Value 2 stays applied although unrecorded, and 3 stays with its ledger row.
    EXPECT_EQ(db.rows("SELECT N FROM ABC_DUP ORDER BY N"),
              (QList<QVariantList>{{1}, {1}, {2}, {3}}));
    EXPECT_EQ(ledgerGuids(db), QStringList{"D3"});
}

// ESPERA's pause sets the request, so the run stops before the second insert. The open limit
// transaction, holding insert 1 and its ledger row, is rolled back, and the log says so before the
// interruption line.
TEST_F(FirebirdRunner, InterruptionRollsBackTheLimitTransaction) {
    db.exec("CREATE TABLE ABC_ALVO (N INTEGER)");
    FirebirdRun r(db.path());
    bool requested = false;
    // The pause hook raises the interruption request instead of waiting.
    r.te.env.pause = [&](int) { requested = true; };
    r.te.env.interrupted = [&] { return requested; };
    const RunResult rep =
        r.run({"MAXIMOREGISTROS=500;", "{GUID_I1}insert into ABC_ALVO VALUES (1);", "ESPERA;",
               "insert into ABC_ALVO VALUES (2);"});
    EXPECT_EQ(rep.outcome, RunOutcome::Interrupted);
    EXPECT_EQ(r.failures(),
              (QStringList{texts::limitRolledBackLine(texts::userTexts(Language::Portuguese), 500),
                           texts::userTexts(Language::Portuguese).runInterrupted}));
    EXPECT_TRUE(db.rows("SELECT N FROM ABC_ALVO").isEmpty());
    EXPECT_TRUE(ledgerGuids(db).isEmpty());
}

// The procedure body separates its statements with #, so only the final "END;" ends the script
// statement. Calling the procedure must insert 1, 2 and 3, and both GUIDs are recorded.
TEST_F(FirebirdRunner, StoredProcedureCreatedAsABlockAndCalled) {
    db.exec("CREATE TABLE ABC_ITEM (CODIGO INTEGER)");
    FirebirdRun r(db.path());
    const RunResult rep = r.run({
        "{GUID_P1}{PROCEDURE}CREATE PROCEDURE ABC_ENCHE AS",
        "DECLARE I INTEGER = 0#",
        "BEGIN",
        "  WHILE (I < 3) DO BEGIN I = I + 1# INSERT INTO ABC_ITEM VALUES (:I)# END",
        "END;",
        "{GUID_P2}{EXEC_PROCEDURE}ABC_ENCHE;",
    });
    // On failure, the log lines are printed to explain the outcome.
    EXPECT_EQ(rep.outcome, RunOutcome::Completed) << r.failures().join("\n").toStdString();
    EXPECT_EQ(db.rows("SELECT CODIGO FROM ABC_ITEM ORDER BY 1"),
              (QList<QVariantList>{{1}, {2}, {3}}));
    EXPECT_EQ(ledgerGuids(db), (QStringList{"P1", "P2"}));
}

// Rows read are not rows affected: a query that returns many rows counts nothing.
TEST_F(FirebirdRunner, QueriesDoNotCountTowardsTheLimit) {
    db.exec("CREATE TABLE ABC_ALVO (N INTEGER)");
    FirebirdRun r(db.path());
    // With a limit of 2, a query reading 500 rows still lets the run complete, and the following
    // insert commits.
    const RunResult rep = r.run(
        {"MAXIMOREGISTROS=2;",
         "SELECT FIRST 500 A.RDB$FIELD_NAME FROM RDB$RELATION_FIELDS A, RDB$RELATION_FIELDS B;",
         "insert into ABC_ALVO VALUES (1);"});
    EXPECT_EQ(rep.outcome, RunOutcome::Completed) << r.failures().join("\n").toStdString();
    EXPECT_EQ(db.rows("SELECT N FROM ABC_ALVO"), (QList<QVariantList>{{1}}));
}

// The second statement has no terminator across its two lines. The run ends in Error, the log
// holds only that error, and M1, which ran before it, stays recorded.
TEST_F(FirebirdRunner, MissingTerminatorClosesTheLogWithTheError) {
    FirebirdRun r(db.path());
    const RunResult rep =
        r.run({"{GUID_M1}CREATE TABLE ABC_A (A INTEGER);", "CREATE TABLE ABC_B (", "A INTEGER)"});
    EXPECT_EQ(rep.outcome, RunOutcome::Error);
    EXPECT_EQ(r.failures(), QStringList{"Erro:  " + rep.error});
    EXPECT_EQ(ledgerGuids(db), QStringList{"M1"});
}

// The validity date is written in the system environment's short-date format. A validity of today
// completes the run, while yesterday's stops it early.
TEST_F(FirebirdRunner, SystemEnvironmentJudgesExpiryByTheWorkstationDateOnFirebird) {
    RunEnvironment env = RunEnvironment::system();
    // The system pause waits in earnest (see the last test), so here it returns at once.
    env.pause = [](int) {};
    const QDate today = QDate::currentDate();
    const QString format = env.formats.shortDate;
    for (const QDate& validity : {today, today.addDays(-1)}) {
        FirebirdRun r(db.path());
        r.te.env = env;
        r.options.automatic = true;
        const RunResult rep =
            r.run({"DATAVALIDADE=" + QLocale::c().toString(validity, format) + ";",
                   "CREATE TABLE ABC_X (A NUMBER(10,0));"});
        // The second run, past its validity, stops before creating the table again, so exactly one
        // ABC_X exists afterwards.
        EXPECT_EQ(rep.outcome, validity == today ? RunOutcome::Completed : RunOutcome::StoppedEarly)
            << rep.error.toStdString();
    }
    // Firebird knows no NUMBER: the table exists because the statement was translated.
    EXPECT_EQ(db.rows("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'ABC_X'"),
              (QList<QVariantList>{{1}}));
}

// A ledger that exists and refuses rows: every statement stays applied, none is recorded, and one
// log line tells it. A database without a ledger stays silent.
TEST(FirebirdLedger, RefusedRowsAreToldAndAMissingLedgerIsSilent) {
    // The GUID_SQL width is a parameter: 32 is narrower than the 36-character GUIDs from guid().
    const QString ledger = QStringLiteral(
        "CREATE TABLE GER_SQL_EXECUTADO (GUID_SQL VARCHAR(%1), SQL_EXECUTADO VARCHAR(8000) "
        "CHARACTER SET ASCII, DTA_EXECUCAO TIMESTAMP)");
    struct Case {
        const char* name;
        QStringList setUp;
        const char* reason;  // nullptr: nothing told
    };
    const Case cases[] = {
        {"GUID_SQL narrower than the GUIDs", {ledger.arg(32)}, "string right truncation"},
        {"a check constraint",
         {ledger.arg(36),
          "ALTER TABLE GER_SQL_EXECUTADO ADD CONSTRAINT GER_CK CHECK (GUID_SQL "
          "STARTING WITH 'X')"},
         "CHECK constraint GER_CK"},
        {"a trigger",
         {ledger.arg(36), "CREATE EXCEPTION GER_FECHADO 'ledger fechado'",
          "CREATE TRIGGER GER_BI FOR GER_SQL_EXECUTADO BEFORE INSERT AS BEGIN EXCEPTION "
          "GER_FECHADO; END"},
         "ledger fechado"},
        {"no ledger", {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FirebirdDatabase db;
        // The "no ledger" case runs on a database with no ledger table at all.
        if (!c.setUp.isEmpty()) db.exec(c.setUp);
        FirebirdRun r(db.path());
        const RunResult rep = r.run({marker(1) + "CREATE TABLE ABC_T (A INTEGER);",
                                     marker(2) + "INSERT INTO ABC_T VALUES (1);",
                                     marker(3) + "INSERT INTO ABC_T VALUES (2);"});
        // All three statements take effect in every case, recorded or not.
        EXPECT_EQ(db.rows("SELECT COUNT(*) FROM ABC_T"), (QList<QVariantList>{{2}}));
        if (!c.reason) {
            EXPECT_EQ(rep.outcome, RunOutcome::Completed);
            EXPECT_EQ(r.failures(), QStringList{});
            continue;
        }
        EXPECT_EQ(rep.outcome, RunOutcome::CompletedWithFailures);
        EXPECT_TRUE(ledgerGuids(db).isEmpty());
        const QStringList log = r.failures();
        // One line covers the three refused rows; statementsNotRecordedLine receives 3, 1 and the
        // first GUID.
        ASSERT_EQ(log.size(), 1) << log.join("\n").toStdString();
        EXPECT_TRUE(log.first().startsWith(
            texts::statementsNotRecordedLine(portugueseTexts(), 3, 1, guid(1), QString())))
            << log.first().toStdString();
        EXPECT_TRUE(log.first().contains(c.reason)) << log.first().toStdString();
    }
}

// Dropped by the script half-way: from then on the database has no ledger, which is no fault.
TEST_F(FirebirdRunner, ALedgerTheScriptDropsStaysSilent) {
    FirebirdRun r(db.path());
    // Marker 2 drops the ledger itself, so marker 3's ledger row has no table to go to, and the
    // run still completes without a log line.
    const RunResult rep = r.run({marker(1) + "CREATE TABLE ABC_T (A INTEGER);",
                                 marker(2) + "DROP TABLE GER_SQL_EXECUTADO;",
                                 marker(3) + "INSERT INTO ABC_T VALUES (1);"});
    EXPECT_EQ(rep.outcome, RunOutcome::Completed) << r.failures().join("\n").toStdString();
    EXPECT_EQ(db.rows("SELECT COUNT(*) FROM ABC_T"), (QList<QVariantList>{{1}}));
}

// A ledger that cannot hold the script's GUIDs cannot tell a resumed run what was applied.
TEST(FirebirdLedger, AResumedRunRefusesALedgerTooNarrowBeforeItsFirstStatement) {
    FirebirdDatabase db;
    db.exec(
        "CREATE TABLE GER_SQL_EXECUTADO (GUID_SQL VARCHAR(32), SQL_EXECUTADO BLOB SUB_TYPE "
        "TEXT, DTA_EXECUCAO TIMESTAMP)");
    FirebirdRun r(db.path());
    r.options.resume = true;
    // A resumed run checks the ledger's width first: ABC_T is never created. The message carries
    // 32 (the column width), 36 (the GUID length) and 2.
    const RunResult rep = r.run(
        {"A;", marker(1) + "CREATE TABLE ABC_T (A INTEGER);", marker(2) + "DROP TABLE ABC_T;"});
    EXPECT_EQ(rep.outcome, RunOutcome::Error);
    EXPECT_EQ(rep.error, texts::ledgerTooNarrowMessage(portugueseTexts(), 32, 36, 2));
    EXPECT_TRUE(db.rows("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'ABC_T'").isEmpty());
}

// Needs a separate server process and is skipped when none can start. The server stops when
// progress first reaches 50 percent, partway through 400 marked inserts.
TEST(FirebirdServerFault, ServerStoppedMidRunEndsWithAClearErrorAndAnHonestLedger) {
    QString reason;
    auto server = FirebirdServer::start(reason);
    if (!server) GTEST_SKIP() << reason.toStdString();
    const QString url = server->url("fault.fdb");
    db::createFirebirdDatabase(url, kFirebirdUser, kFirebirdPassword);
    execFirebird(url, {kLedgerTable, "CREATE TABLE ABC_NUM (N INTEGER)"});

    FirebirdRun r(url);
    QStringList lines;
    for (int i = 1; i <= 400; ++i)
        lines << QStringLiteral("{GUID_F%1}INSERT INTO ABC_NUM VALUES (%1);").arg(i);
    int seen = 0;
    r.ui.onProgress = [&](int percent) {
        // seen++ == 0 stops the server only once, even if 50 is reported again.
        if (percent == 50 && seen++ == 0) server->stop();
    };
    const RunResult rep = r.run(lines);
    EXPECT_EQ(rep.outcome, RunOutcome::Error);
    EXPECT_FALSE(rep.error.isEmpty());
    // ASSERT, because last() below needs at least one line.
    ASSERT_FALSE(r.failures().isEmpty());
    EXPECT_EQ(r.failures().last(), "Erro:  " + rep.error);
    // The UI's busy state is cleared even when the run ends in an error.
    EXPECT_FALSE(r.ui.busy);
    r.session.connection.close();

    // The server is gone; its file is read with the embedded engine.
    const QString file = url.mid(url.indexOf(':', url.indexOf('/')) + 1);
    // The file is the part after the colon that follows the first slash:
    // "localhost/3050:/tmp/fault.fdb" gives "/tmp/fault.fdb".
    const auto ledger = queryFirebird(file, "SELECT GUID_SQL FROM GER_SQL_EXECUTADO");
    const auto rows = queryFirebird(file, "SELECT N FROM ABC_NUM");
    QSet<int> present;
    for (const auto& row : rows) present.insert(row.value(0).toInt());
    EXPECT_GT(ledger.size(), 0);
    for (const auto& row : ledger) {
        // "F123" gives 123, the value that statement inserted. Every ledger row must have its row
        // in ABC_NUM, so no GUID is ever recorded without its statement.
        const int n = row.value(0).toString().trimmed().mid(1).toInt();
        EXPECT_TRUE(present.contains(n)) << "ledger row F" << n << " without its row";
    }
}

// The system environment answers the process-wide request, and its pause does not outlast one.
TEST(RunnerSystemEnvironment, PauseEndsOnAnInterruptionRequest) {
    const RunEnvironment env = RunEnvironment::system();
    EXPECT_FALSE(env.interrupted());
    // Another thread requests interruption after 100 ms; pause(60000) must end well within 30
    // seconds.
    std::thread signal([] {
        QThread::msleep(100);
        requestInterruption();
    });
    QElapsedTimer clock;
    clock.start();
    env.pause(60000);
    signal.join();
    EXPECT_TRUE(env.interrupted());
    EXPECT_LT(clock.elapsed(), 30000);
    // Clears the process-wide request so that later tests do not start interrupted.
    clearInterruption();
}
