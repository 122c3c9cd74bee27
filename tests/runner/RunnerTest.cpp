/*
 * Drives the whole runner end to end through ScriptedRun, which combines a scripted database
 * server, a recording user interface and a test environment, runs a list of script lines and
 * returns a RunResult. Each test then inspects what reached the server (statements and begin,
 * commit, rollback, open and close events), which GUIDs were recorded, the lines of the log file,
 * and the messages, questions and progress steps shown. The tests cover the log file's header and
 * location, each statement kind, when failures are reported, the MAXIMOREGISTROS limit and its
 * transaction, the version and expiry header directives, and how fine-grained progress is.
 */
#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "core/texts/UserTexts.h"
#include "runner/Completion.h"
#include "runner/Directives.h"
#include "runner/Preparation.h"
#include "runner/RunLog.h"
#include "runner/RunnerFixture.h"

using namespace qv;
using namespace qv::test;
using Kind = db::ScriptedEvent::Kind;

namespace {

// The header line expected from a default fixture; each run appends its executable path to it.
const QString kHeader =
    QStringLiteral("Base: C:\\DADOS\\BASE.FDB Data: 05/03/2024 14:07:09 Script: ");

}  // namespace

TEST(RunLogFile, HeaderLabelsCrLfAndLocationPerLanguage) {
    ScriptedRun r(DatabaseKind::SqlServer);
    r.run({});
    QFile f(r.logFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The header is the file's only content, encoded as UTF-8 and ended by CR LF.
    EXPECT_EQ(f.readAll(), (kHeader + r.te.env.executablePath + "\r\n").toUtf8());

    // Spanish: beside the executable, with its labels; midnight leaves the time out.
    ScriptedRun es(DatabaseKind::SqlServer);
    es.setLanguage(Language::Spanish);
    es.te.env.now = [] { return QDateTime(QDate(2024, 3, 5), QTime(0, 0)); };
    // Lets the run open the finished log, which the UI records in opened.
    es.ui.openSucceeds = true;
    es.run({});
    const QString besideExe = es.dir.path() + "/bin/" + es.options.logFileName;
    EXPECT_FALSE(QFile::exists(es.logFile()));
    EXPECT_EQ(readLog(besideExe),
              QStringList{"Base: C:\\DADOS\\BASE.FDB Fecha: 05/03/2024 Script: " +
                          es.te.env.executablePath});
    // Only the file beside the executable is offered to be opened.
    EXPECT_EQ(es.ui.opened, QStringList{besideExe});
}

TEST(RunLogFile, CannotBeCreatedEndsRunBeforeAnyStatement) {
    ScriptedRun r(DatabaseKind::SqlServer);
    // Folders on this path do not exist, so the log cannot be created.
    r.options.logFileName = QStringLiteral("no/such/folder/log.txt");
    const RunResult rep = r.run({"CREATE TABLE T (A INT);"});
    EXPECT_EQ(rep.outcome, RunOutcome::Error);
    // Told as the log's own error.
    EXPECT_TRUE(rep.error.startsWith(portugueseTexts().cannotWriteLog)) << rep.error.toStdString();
    // Nothing was sent, and the busy state was cleared even though the run ended in an error.
    EXPECT_TRUE(r.sent().isEmpty());
    EXPECT_FALSE(r.ui.busy);
}

TEST(Runner, EmptyCommandListCompletesWithHeaderOnly) {
    ScriptedRun r(DatabaseKind::Firebird);
    const RunResult rep = r.run({});
    EXPECT_EQ(rep.outcome, RunOutcome::Completed);
    EXPECT_EQ(rep.logPath, r.logFile());
    // With no commands, the log holds only the header line.
    EXPECT_EQ(r.log().size(), 1);
    EXPECT_EQ(r.ui.messages,
              QStringList{texts::runFinishedMessage(portugueseTexts(), r.options.logFileName)});
    EXPECT_EQ(r.opens(), 1);  // Firebird reconnects at the end
    EXPECT_FALSE(r.ui.busy);
}

TEST(Runner, EachKindGoesThroughItsComponent) {
    ScriptedRun r(DatabaseKind::SqlServer);
    // One line of each kind: ESPERA, FECHA, RELEASEBANCO, a PROCEDURE block, an EXEC_PROCEDURE
    // call, a plain insert, a VERSAO_ATUALIZACAO comment, and an insert whose literal holds a
    // directive word.
    const RunResult rep = r.run({
        "{GUID_A1}ESPERA;",
        "{GUID_A2}FECHA;",
        "{GUID_A3}RELEASEBANCO=3;",
        "{GUID_A4}{PROCEDURE}CREATE PROCEDURE P AS BEGIN SELECT 1# END;",
        "{GUID_A5}{EXEC_PROCEDURE}P;",
        "{GUID_A6}insert into T values ('x');",
        "//VERSAO_ATUALIZACAO=7.02;",
        "{GUID_A7}insert into T values ('MAXIMOREGISTROS=9');",
    });
    EXPECT_EQ(rep.outcome, RunOutcome::Completed);
    // Only the ESPERA line asks for a pause, of 10000.
    EXPECT_EQ(r.te.pauses, QList<int>{10000});
    EXPECT_EQ(r.opens(), 1);  // FECHA; SQL Server does not reconnect at the end
    // In the block, '#' became ';' and the block was sent whole. EXEC_PROCEDURE became CALL P, the
    // first insert went as written, and the insert holding MAXIMOREGISTROS=9 was withheld.
    EXPECT_EQ(r.sent(), (QStringList{"CREATE PROCEDURE P AS BEGIN SELECT 1; END;", "CALL P",
                                     "insert into T values ('x');"}));
    // Only A4 to A6 are recorded. ESPERA, FECHA, RELEASEBANCO and the withheld A7 leave no ledger
    // row.
    EXPECT_EQ(r.recordedGuids(), (QStringList{"A4", "A5", "A6"}));
    // Only the statement sent as written passed through the memo.
    EXPECT_EQ(r.ui.memoHistory, QStringList{"insert into T values ('x');"});
    EXPECT_TRUE(r.ui.memo.isEmpty());  // cleared at the end
    EXPECT_EQ(r.log().size(), 1);
}

TEST(Runner, RoutineDirectiveFailsWithItsNameAndIsNeverRecorded) {
    ScriptedRun r(DatabaseKind::SqlServer);
    // The second line is tolerated with TRY, so only the first routine's failure is expected in
    // the log.
    r.run({"{GUID_R1}EXECUTA_CODIGO_DELPHI=AjustaParametros;", "TRY EXECUTA_CODIGO_DELPHI=Outra;"});
    EXPECT_EQ(r.failures(),
              QStringList{" GUID: R1 - Comando: EXECUTA_CODIGO_DELPHI=AjustaParametros;  Erro:  "
                          "Rotina AjustaParametros não disponível."});
    // Routine lines are not recorded, even when they carry a GUID.
    EXPECT_TRUE(r.recordedGuids().isEmpty());
}

// One failing DROP TABLE X line. reportTolerated turns on logging of TRY failures, guidRecorded
// makes the ledger already hold G-1, and expected lists the failure lines the log must hold.
struct FailureCase {
    const char* name;
    QString line;
    bool reportTolerated;
    bool guidRecorded;
    QStringList expected;
};

// Names the case in gtest output instead of dumping its fields.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class StatementFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(StatementFailure, WritesItsLineOnlyWhenReportable) {
    const FailureCase& c = GetParam();
    ScriptedRun r(DatabaseKind::SqlServer);
    r.options.reportToleratedFailures = c.reportTolerated;
    r.server().failContaining("DROP TABLE X", "Invalid object name 'X'.");
    // With G-1 already found in the ledger, the failure is expected to stay out of the log.
    if (c.guidRecorded)
        r.server().answer("select GUID_SQL from GER_SQL_EXECUTADO where GUID_SQL = 'G-1'",
                          {"GUID_SQL"}, {{"G-1"}});
    const RunResult rep = r.run({c.line, "CREATE TABLE Y (A INT);"});
    EXPECT_EQ(r.failures(), c.expected);
    // Any failure line makes the outcome CompletedWithFailures; with none, it is Completed.
    EXPECT_EQ(rep.outcome,
              c.expected.isEmpty() ? RunOutcome::Completed : RunOutcome::CompletedWithFailures);
    // The failed statement's GUID is never recorded.
    EXPECT_TRUE(r.recordedGuids().isEmpty());
    EXPECT_EQ(r.sent().last(), "CREATE TABLE Y (A INT);");  // the run goes on
}

// The five cases trace one rule. A failure is logged unless its GUID is already in the ledger, or
// the line is TRY and reportToleratedFailures is off. The GUID part of the line appears only when
// the statement has a GUID.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatementFailure,
    testing::Values(
        FailureCase{"NoGuid",
                    "DROP TABLE X;",
                    false,
                    false,
                    {"Comando: DROP TABLE X;  Erro:  Invalid object name 'X'."}},
        FailureCase{"GuidNotInLedger",
                    "{GUID_G-1}DROP TABLE X;",
                    false,
                    false,
                    {" GUID: G-1 - Comando: DROP TABLE X;  Erro:  Invalid object name 'X'."}},
        FailureCase{"GuidInLedger", "{GUID_G-1}DROP TABLE X;", false, true, {}},
        FailureCase{"Tolerated", "{GUID_G-1}TRY DROP TABLE X;", false, false, {}},
        FailureCase{"ToleratedWithMarker",
                    "{GUID_G-1}TRY DROP TABLE X;",
                    true,
                    false,
                    {" GUID: G-1 - Comando: DROP TABLE X;  Erro:  Invalid object name 'X'."}}),
    [](const auto& info) { return std::string(info.param.name); });

// On Oracle the plain statement is upper-cased and loses its ';'. The procedure block keeps the
// ';' that '#' became. invalidTriggersSql is sent after the script.
TEST(Runner, OracleLosesTheTerminatorExceptInABlock) {
    ScriptedRun r(DatabaseKind::Oracle);
    r.run({"{GUID_O1}{PROCEDURE}CREATE OR REPLACE PROCEDURE P AS BEGIN NULL# END;",
           "{GUID_O2}create table t (a number);"});
    EXPECT_EQ(r.sent(), (QStringList{"CREATE OR REPLACE PROCEDURE P AS BEGIN NULL; END;",
                                     "CREATE TABLE T (A NUMBER)", invalidTriggersSql()}));
    EXPECT_EQ(r.recordedGuids(), (QStringList{"O1", "O2"}));
}

TEST(Runner, StatementsForOtherSystemsAndCommentsLeaveNoTrace) {
    ScriptedRun r(DatabaseKind::Oracle);
    // Any statement holding DROP would fail, so a Completed outcome shows that neither DROP line
    // reached the server.
    r.server().failContaining("DROP", "boom");
    const RunResult rep =
        r.run({"{GUID_S1}{SQLSERVER}DROP INDEX I ON T;", "{GUID_S2}//DROP TABLE T;", "//;", ";"});
    EXPECT_EQ(rep.outcome, RunOutcome::Completed);
    EXPECT_EQ(r.sent(), QStringList{invalidTriggersSql()});
    // Progress still reaches 100 even though no script statement was sent.
    EXPECT_EQ(r.ui.progress(), 100);
}

// The total row count the run should see, and whether that total exceeds the limit of 500 and
// forces a rollback.
struct LimitCase {
    qint64 affected;
    bool rolledBack;
};

void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.affected << " rows";
}

class Limit : public testing::TestWithParam<LimitCase> {};

TEST_P(Limit, SettledAtTheEnd) {
    ScriptedRun r(DatabaseKind::SqlServer);
    // The UPDATE reports affected - 1 rows and the DELETE adds 1. The CREATE's -1 must not count,
    // or the 501 case would total 500 and commit.
    reportRows(r.server(), {{"UPDATE T SET A = 1;", GetParam().affected - 1},
                            {"CREATE TABLE U (A INT);", -1},
                            {"DELETE FROM T WHERE A = 2;", 1}});
    r.run({"MAXIMOREGISTROS=500;", "UPDATE T SET A = 1;", "CREATE TABLE U (A INT);",
           "DELETE FROM T WHERE A = 2;"});
    // The limit begins exactly one transaction, settled once at the end: committed at or below
    // 500, rolled back above it.
    EXPECT_EQ(r.server().count(Kind::Begin), 1);
    EXPECT_EQ(r.server().count(Kind::Rollback), GetParam().rolledBack ? 1 : 0);
    EXPECT_EQ(r.server().count(Kind::Commit), GetParam().rolledBack ? 0 : 1);
    const QStringList expected =
        GetParam().rolledBack ? QStringList{texts::limitExceededLine(500, 501)} : QStringList{};
    EXPECT_EQ(r.failures(), expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, Limit,
                         testing::Values(LimitCase{499, false}, LimitCase{500, false},
                                         LimitCase{501, true}),
                         [](const auto& info) { return std::to_string(info.param.affected); });

TEST(Runner, LimitOnAConnectionClosedByFechaWritesTheImplicitCommitLine) {
    ScriptedRun r(DatabaseKind::SqlServer);
    r.run({"MAXIMOREGISTROS=500;", "UPDATE T SET A = 1;", "FECHA;"});
    // Committed before the close, which would otherwise roll it back.
    QList<Kind> kinds;
    // The event order shows the commit coming after the update and before FECHA's close and
    // reopen.
    for (const auto& e : r.server().events) kinds << e.kind;
    EXPECT_EQ(kinds,
              (QList<Kind>{Kind::Begin, Kind::Execute, Kind::Commit, Kind::Close, Kind::Open}));
    // That commit is told in the log by the implicit-commit line.
    EXPECT_EQ(r.failures(), QStringList{texts::implicitCommitLine()});
}

TEST(Runner, InvalidOrNonPositiveLimitBeginsNothing) {
    ScriptedRun r(DatabaseKind::SqlServer);
    // Neither a non-number nor a negative limit begins a transaction or adds a log line.
    r.run({"MAXIMOREGISTROS=abc;", "MAXIMOREGISTROS=-5;", "UPDATE T SET A = 1;"});
    EXPECT_EQ(r.server().count(Kind::Begin), 0);
    EXPECT_EQ(r.log().size(), 1);
}

TEST(Versions, AgreementRules) {
    struct Case {
        QString database, script;
        bool agree;
    };
    // A trailing X or T on the database version, or a T on the script version, still agrees. An X
    // on the script side, a lower-case x, a different number or a leading space does not.
    const Case cases[] = {{"5.17X", "5.17", true}, {"5.17T", "5.17", true},
                          {"5.17", "5.17T", true}, {"5.17", "5.17X", false},
                          {"5.17", "5.18", false}, {"5.17", " 5.17", false},
                          {"5.17x", "5.17", false}};
    for (const Case& c : cases)
        EXPECT_EQ(versionsAgree(c.database, c.script), c.agree)
            << c.database.toStdString() << " vs " << c.script.toStdString();
}

TEST(Runner, VersionMismatchStopsBeforeAnyStatement) {
    ScriptedRun r(DatabaseKind::Firebird);
    r.options.databaseVersion = "5.16";
    // The limit comes before the version check, so its transaction has begun by the time the
    // mismatch stops the run.
    const RunResult rep =
        r.run({"MAXIMOREGISTROS=10;", "VERSAOBANCO=5.17;", "CREATE TABLE T (A INT);"});
    EXPECT_EQ(rep.outcome, RunOutcome::StoppedEarly);
    EXPECT_EQ(
        r.ui.messages,
        QStringList{"Versão do Banco de Dados Incorreta!\nVersão Atual do Banco [5.16] \nVersão "
                    "esperada [5.17].\nProcesso será encerrado!"});
    EXPECT_EQ(r.log().size(), 1);
    EXPECT_TRUE(r.sent().isEmpty());
    EXPECT_FALSE(r.ui.busy);
    // An early stop settles the limit (nothing ran: committed) and does not reconnect.
    EXPECT_EQ(r.server().count(Kind::Commit), 1);
    EXPECT_EQ(r.server().count(Kind::Rollback), 0);
    // After an early stop, the Firebird reconnect at the end is skipped, although an ordinary run
    // opens once.
    EXPECT_EQ(r.opens(), 0);
}

// A header directive is found on the upper-cased statement, while execution withholds only the
// word as written: a lower-case directive in a data statement is checked and still sent. Its
// value is all that follows the first '=', here "5.17 update".
TEST(Runner, DirectiveLetterCaseChecksTheVersionAndSendsTheDataStatement) {
    struct Case {
        const char* name;
        QString line;
        QString databaseVersion;
        RunOutcome outcome;
        QStringList sent;
    };
    const Case cases[] = {
        {"data statement, version agrees",
         "versaobanco=5.17 update;",
         "5.17 update",
         RunOutcome::Completed,
         {"versaobanco=5.17 update;"}},
        {"data statement, version differs",
         "versaobanco=5.17 update;",
         "5.17",
         RunOutcome::StoppedEarly,
         {}},
        // Without a data word the case rule upper-cases it: withheld.
        {"directive alone", "versaobanco=5.17;", "5.17", RunOutcome::Completed, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRun r(DatabaseKind::Firebird);
        // The whole value after '=' is compared, so "5.17 update" agrees and a plain 5.17 does
        // not.
        r.options.databaseVersion = c.databaseVersion;
        r.options.automatic = true;  // the only message is the mismatch's
        EXPECT_EQ(r.run({c.line}).outcome, c.outcome);
        EXPECT_EQ(r.sent(), c.sent);
        EXPECT_EQ(r.ui.messages.size(), c.outcome == RunOutcome::StoppedEarly ? 1 : 0);
    }
}

TEST(Runner, TestVersionQuestion) {
    for (Answer a : {Answer::Yes, Answer::No}) {
        ScriptedRun r(DatabaseKind::SqlServer);
        // The recorded UI gives answer a to the single question.
        r.ui.answers = {a};
        // A VERSAO_ATUALIZACAO comment ending in upper-case T asks the test-version question, with
        // No as the default. Yes goes on with the statement, and No stops before it.
        const RunResult rep = r.run({"//VERSAO_ATUALIZACAO=5.18T;", "CREATE TABLE T (A INT);"});
        EXPECT_EQ(r.ui.questions, QStringList{portugueseTexts().testVersionQuestion});
        EXPECT_EQ(r.ui.lastDefault, DefaultButton::No);
        EXPECT_EQ(rep.outcome, a == Answer::Yes ? RunOutcome::Completed : RunOutcome::StoppedEarly);
        EXPECT_EQ(r.sent().size(), a == Answer::Yes ? 1 : 0);
    }
    // With a lower-case t, no question is asked.
    ScriptedRun lower(DatabaseKind::SqlServer);
    lower.run({"//VERSAO_ATUALIZACAO=5.18t;"});
    EXPECT_TRUE(lower.ui.questions.isEmpty());
}

TEST(Runner, ExpiryOnTheDayGoesOnAndStopsTheDayAfter) {
    ScriptedRun onDay(DatabaseKind::SqlServer);
    // serverNow is the date checked against the expiry; on the expiry day itself the run
    // continues.
    onDay.te.serverNow = QDateTime(QDate(2027, 12, 31), QTime(0, 0));
    EXPECT_EQ(onDay.run({"DATAVALIDADE=31/12/2027;", "CREATE TABLE T (A INT);"}).outcome,
              RunOutcome::Completed);

    ScriptedRun after(DatabaseKind::SqlServer);
    after.te.serverNow = QDateTime(QDate(2028, 1, 1), QTime(0, 0));
    // The expiry is read with the short date format, and the message shows it as day, month and a
    // two-digit year.
    after.te.env.formats.shortDate = "dd.MM.yyyy";
    EXPECT_EQ(after.run({"DATAVALIDADE=31.12.2027;", "CREATE TABLE T (A INT);"}).outcome,
              RunOutcome::StoppedEarly);
    EXPECT_EQ(after.ui.messages,
              QStringList{texts::scriptExpiredMessage(portugueseTexts(), "31.12.27")});
    // The stop comes before any statement is sent and leaves only the header in the log.
    EXPECT_TRUE(after.sent().isEmpty());
    EXPECT_EQ(after.log().size(), 1);
}

TEST(Runner, ExpiryValueThatIsNoDateEndsTheRunWithAnError) {
    ScriptedRun r(DatabaseKind::SqlServer);
    const RunResult rep = r.run({"DATAVALIDADE=2027-12-31;"});
    EXPECT_EQ(rep.outcome, RunOutcome::Error);
    EXPECT_EQ(rep.error,
              texts::notADateMessage(texts::userTexts(Language::Portuguese), "2027-12-31", 1));
    // The same error is written to the log after "Erro:  ".
    EXPECT_EQ(r.log().last(), "Erro:  '2027-12-31' não é uma data válida (comando da linha 1)");
}

TEST(Runner, MissingTerminatorEndsTheRunTidily) {
    ScriptedRun r(DatabaseKind::SqlServer);
    int linesAtRollback = 0;
    // Records the log size at the moment of rollback, showing that the rollback came before any
    // error line was written.
    r.factory->onRollback = [&] { linesAtRollback = int(r.log().size()); };
    const RunResult rep =
        r.run({"MAXIMOREGISTROS=5;", "UPDATE T SET A = 1;", "CREATE TABLE T (", "A INT)"});
    EXPECT_EQ(rep.outcome, RunOutcome::Error);
    EXPECT_TRUE(rep.error.contains("3")) << rep.error.toStdString();
    // Rolled back first; the log then tells the error and the rollback.
    EXPECT_EQ(linesAtRollback, 1);
    EXPECT_EQ(r.failures(), (QStringList{"Erro:  " + rep.error,
                                         "Foi realizado o rollback dos comandos executados desde "
                                         "MAXIMOREGISTROS=5."}));
    EXPECT_FALSE(r.ui.busy);
    EXPECT_EQ(r.server().count(Kind::Rollback), 1);
    EXPECT_EQ(r.server().count(Kind::Commit), 0);
    EXPECT_TRUE(r.ui.messages.isEmpty());  // no completion
    EXPECT_EQ(rep.error, texts::missingTerminatorMessage(portugueseTexts(), 3));
}

TEST(Runner, ProgressMovesOnlyWithTheWholePercentage) {
    ScriptedRun r(DatabaseKind::SqlServer);
    QStringList lines;
    // 5351 inserts, a count that 100 does not divide.
    for (int i = 0; i < 5351; ++i) lines << QStringLiteral("INSERT INTO T VALUES (%1);").arg(i);
    qsizetype sentAtFirstStep = -1;
    r.ui.onProgress = [&](int percent) {
        // The server event count when the percentage first reaches 1 tells how many statements
        // that took. 53 of 5351 is 0.99 percent and 54 is 1.01 percent.
        if (percent == 1) sentAtFirstStep = r.server().events.size();
    };
    r.run(lines);
    EXPECT_EQ(sentAtFirstStep, 54);  // 54 lines make the first whole percent of 5351
    // Each whole percentage is reported once, 100 steps in all, ending at 100.
    EXPECT_EQ(r.ui.progressSteps.size(), 100);
    EXPECT_EQ(r.ui.progressSteps.last(), 100);
}
