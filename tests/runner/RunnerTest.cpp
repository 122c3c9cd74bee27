#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "runner/Completion.h"
#include "runner/Directives.h"
#include "runner/Preparation.h"
#include "runner/RunLog.h"
#include "runner/RunnerFixture.h"

using namespace qv;
using namespace qv::test;
using Kind = db::ScriptedEvent::Kind;

namespace {

const QString kHeader =
    QStringLiteral("Base: C:\\DADOS\\BASE.FDB Data: 05/03/2024 14:07:09 Script: ");

}  // namespace

TEST(RunLogFile, HeaderLabelsCrLfAndLocationPerLanguage) {
    ScriptedRun r(bdSQLServer);
    r.run({});
    QFile f(r.logFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), (kHeader + r.te.env.executablePath + "\r\n").toUtf8());

    // Spanish: beside the executable, with its labels; midnight leaves the time out.
    ScriptedRun es(bdSQLServer);
    es.frm.iPvIdioma = 2;
    es.frm.sPvMsgData = QStringLiteral("Fecha");
    es.te.env.now = [] { return QDateTime(QDate(2024, 3, 5), QTime(0, 0)); };
    es.ui.openSucceeds = true;
    es.run({});
    const QString besideExe = es.dir.path() + "/bin/" + es.frm.sPvNomeLog;
    EXPECT_FALSE(QFile::exists(es.logFile()));
    EXPECT_EQ(readLog(besideExe),
              QStringList{"Base: C:\\DADOS\\BASE.FDB Fecha: 05/03/2024 Script: " +
                          es.te.env.executablePath});
    EXPECT_EQ(es.ui.opened, QStringList{besideExe});
}

TEST(RunLogFile, CannotBeCreatedEndsRunBeforeAnyStatement) {
    ScriptedRun r(bdSQLServer);
    r.frm.sPvNomeLog = QStringLiteral("no/such/folder/log.txt");
    const RunReport rep = r.run({"CREATE TABLE T (A INT);"});
    EXPECT_EQ(rep.outcome, RunOutcome::Error);
    EXPECT_TRUE(r.sent().isEmpty());
    EXPECT_FALSE(r.ui.busy);
    EXPECT_THROW(ExecutaScript(r.frm, r.te.env), LogError);
}

TEST(Runner, EmptyCommandListCompletesWithHeaderOnly) {
    ScriptedRun r(bdInterbase);
    const RunReport rep = r.run({});
    EXPECT_EQ(rep.outcome, RunOutcome::Completed);
    EXPECT_EQ(rep.logPath, r.logFile());
    EXPECT_EQ(r.log().size(), 1);
    EXPECT_EQ(r.ui.messages, QStringList{"Finalizado"});
    EXPECT_EQ(r.opens(), 1);  // Firebird reconnects at the end
    EXPECT_FALSE(r.ui.busy);
}

TEST(Runner, EachKindGoesThroughItsComponent) {
    ScriptedRun r(bdSQLServer);
    const RunReport rep = r.run({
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
    EXPECT_EQ(r.te.pauses, QList<int>{10000});
    EXPECT_EQ(r.opens(), 1);  // FECHA; SQL Server does not reconnect at the end
    EXPECT_EQ(r.sent(), (QStringList{"CREATE PROCEDURE P AS BEGIN SELECT 1; END;", "CALL P",
                                     "insert into T values ('x');"}));
    EXPECT_EQ(r.recordedGuids(), (QStringList{"A4", "A5", "A6"}));
    EXPECT_EQ(r.ui.memoHistory, QStringList{"insert into T values ('x');"});
    EXPECT_TRUE(r.ui.memo.isEmpty());  // cleared at the end
    EXPECT_EQ(r.log().size(), 1);
}

TEST(Runner, RoutineDirectiveFailsWithItsNameAndIsNeverRecorded) {
    ScriptedRun r(bdSQLServer);
    r.run({"{GUID_R1}EXECUTA_CODIGO_DELPHI=AjustaParametros;", "TRY EXECUTA_CODIGO_DELPHI=Outra;"});
    EXPECT_EQ(r.failures(),
              QStringList{" GUID: R1 - Comando: EXECUTA_CODIGO_DELPHI=AjustaParametros;  Erro:  "
                          "Rotina AjustaParametros não disponível."});
    EXPECT_TRUE(r.recordedGuids().isEmpty());
}

struct FailureCase {
    const char* name;
    QString line;
    bool tiraTry;
    bool guidRecorded;
    QStringList expected;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class StatementFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(StatementFailure, WritesItsLineOnlyWhenReportable) {
    const FailureCase& c = GetParam();
    ScriptedRun r(bdSQLServer);
    r.frm.bPvTiraTry = c.tiraTry;
    r.server().failContaining("DROP TABLE X", "Invalid object name 'X'.");
    if (c.guidRecorded)
        r.server().answer("select GUID_SQL from GER_SQL_EXECUTADO where GUID_SQL = 'G-1'",
                          {"GUID_SQL"}, {{"G-1"}});
    const RunReport rep = r.run({c.line, "CREATE TABLE Y (A INT);"});
    EXPECT_EQ(r.failures(), c.expected);
    EXPECT_EQ(rep.outcome,
              c.expected.isEmpty() ? RunOutcome::Completed : RunOutcome::CompletedWithFailures);
    EXPECT_TRUE(r.recordedGuids().isEmpty());
    EXPECT_EQ(r.sent().last(), "CREATE TABLE Y (A INT);");  // the run goes on
}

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

TEST(Runner, OracleLosesTheTerminatorExceptInABlock) {
    ScriptedRun r(bdOracle);
    r.run({"{GUID_O1}{PROCEDURE}CREATE OR REPLACE PROCEDURE P AS BEGIN NULL# END;",
           "{GUID_O2}create table t (a number);"});
    EXPECT_EQ(r.sent(), (QStringList{"CREATE OR REPLACE PROCEDURE P AS BEGIN NULL; END;",
                                     "CREATE TABLE T (A NUMBER)", invalidTriggersSql()}));
    EXPECT_EQ(r.recordedGuids(), (QStringList{"O1", "O2"}));
}

TEST(Runner, StatementsForOtherSystemsAndCommentsLeaveNoTrace) {
    ScriptedRun r(bdOracle);
    r.server().failContaining("DROP", "boom");
    const RunReport rep =
        r.run({"{GUID_S1}{SQLSERVER}DROP INDEX I ON T;", "{GUID_S2}//DROP TABLE T;", "//;", ";"});
    EXPECT_EQ(rep.outcome, RunOutcome::Completed);
    EXPECT_EQ(r.sent(), QStringList{invalidTriggersSql()});
    EXPECT_EQ(r.ui.progress(), 100);
}

struct LimitCase {
    qint64 affected;
    bool rolledBack;
};

void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.affected << " rows";
}

class Limit : public testing::TestWithParam<LimitCase> {};

TEST_P(Limit, SettledAtTheEnd) {
    ScriptedRun r(bdSQLServer);
    reportRows(r.server(), {{"UPDATE T SET A = 1;", GetParam().affected - 1},
                            {"CREATE TABLE U (A INT);", -1},
                            {"DELETE FROM T WHERE A = 2;", 1}});
    r.run({"MAXIMOREGISTROS=500;", "UPDATE T SET A = 1;", "CREATE TABLE U (A INT);",
           "DELETE FROM T WHERE A = 2;"});
    EXPECT_EQ(r.server().count(Kind::Begin), 1);
    EXPECT_EQ(r.server().count(Kind::Rollback), GetParam().rolledBack ? 1 : 0);
    EXPECT_EQ(r.server().count(Kind::Commit), GetParam().rolledBack ? 0 : 1);
    const QStringList expected =
        GetParam().rolledBack
            ? QStringList{"Limite máximo de registros afetados configurado [500] menor que o número real de "
                          "registros afetados [501] na execução. Foi realizado o rollback dos comandos."}
            : QStringList{};
    EXPECT_EQ(r.failures(), expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, Limit,
                         testing::Values(LimitCase{499, false}, LimitCase{500, false},
                                         LimitCase{501, true}),
                         [](const auto& info) { return std::to_string(info.param.affected); });

TEST(Runner, LimitOnAConnectionClosedByFechaWritesTheImplicitCommitLine) {
    ScriptedRun r(bdSQLServer);
    r.run({"MAXIMOREGISTROS=500;", "UPDATE T SET A = 1;", "FECHA;"});
    // Committed before the close, which would otherwise roll it back.
    QList<Kind> kinds;
    for (const auto& e : r.server().events) kinds << e.kind;
    EXPECT_EQ(kinds,
              (QList<Kind>{Kind::Begin, Kind::Execute, Kind::Commit, Kind::Close, Kind::Open}));
    EXPECT_EQ(r.failures(),
              QStringList{"Limite máximo de registros afetados configurado, porém não foi possível "
                          "realizar o rollback da transação, pois o commit foi realizado de forma "
                          "implícita."});
}

TEST(Runner, InvalidOrNonPositiveLimitBeginsNothing) {
    ScriptedRun r(bdSQLServer);
    r.run({"MAXIMOREGISTROS=abc;", "MAXIMOREGISTROS=-5;", "UPDATE T SET A = 1;"});
    EXPECT_EQ(r.server().count(Kind::Begin), 0);
    EXPECT_EQ(r.log().size(), 1);
}

TEST(Versions, AgreementRules) {
    struct Case {
        QString database, script;
        bool agree;
    };
    const Case cases[] = {{"5.17X", "5.17", true}, {"5.17T", "5.17", true},
                          {"5.17", "5.17T", true}, {"5.17", "5.17X", false},
                          {"5.17", "5.18", false}, {"5.17", " 5.17", false},
                          {"5.17x", "5.17", false}};
    for (const Case& c : cases)
        EXPECT_EQ(versionsAgree(c.database, c.script), c.agree)
            << c.database.toStdString() << " vs " << c.script.toStdString();
}

TEST(Runner, VersionMismatchStopsBeforeAnyStatement) {
    ScriptedRun r(bdInterbase);
    r.frm.VersaoBancoAtual = "5.16";
    const RunReport rep =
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
    EXPECT_EQ(r.opens(), 0);
}

TEST(Runner, TestVersionQuestion) {
    for (Answer a : {Answer::Yes, Answer::No}) {
        ScriptedRun r(bdSQLServer);
        r.ui.answers = {a};
        const RunReport rep = r.run({"//VERSAO_ATUALIZACAO=5.18T;", "CREATE TABLE T (A INT);"});
        EXPECT_EQ(r.ui.questions, QStringList{"Versão de teste?"});
        EXPECT_EQ(r.ui.lastDefault, DefaultButton::No);
        EXPECT_EQ(rep.outcome, a == Answer::Yes ? RunOutcome::Completed : RunOutcome::StoppedEarly);
        EXPECT_EQ(r.sent().size(), a == Answer::Yes ? 1 : 0);
    }
    ScriptedRun lower(bdSQLServer);
    lower.run({"//VERSAO_ATUALIZACAO=5.18t;"});
    EXPECT_TRUE(lower.ui.questions.isEmpty());
}

TEST(Runner, ExpiryOnTheDayGoesOnAndStopsTheDayAfter) {
    ScriptedRun onDay(bdSQLServer);
    onDay.te.serverNow = QDateTime(QDate(2027, 12, 31), QTime(0, 0));
    EXPECT_EQ(onDay.run({"DATAVALIDADE=31/12/2027;", "CREATE TABLE T (A INT);"}).outcome,
              RunOutcome::Completed);

    ScriptedRun after(bdSQLServer);
    after.te.serverNow = QDateTime(QDate(2028, 1, 1), QTime(0, 0));
    after.te.env.formats.shortDate = "dd.MM.yyyy";
    EXPECT_EQ(after.run({"DATAVALIDADE=31.12.2027;", "CREATE TABLE T (A INT);"}).outcome,
              RunOutcome::StoppedEarly);
    EXPECT_EQ(after.ui.messages, QStringList{"Expirado [31.12.27]."});
    EXPECT_TRUE(after.sent().isEmpty());
    EXPECT_EQ(after.log().size(), 1);
}

TEST(Runner, ExpiryValueThatIsNoDateEndsTheRunWithAnError) {
    ScriptedRun r(bdSQLServer);
    const RunReport rep = r.run({"DATAVALIDADE=2027-12-31;"});
    EXPECT_EQ(rep.outcome, RunOutcome::Error);
    EXPECT_EQ(rep.error, "'2027-12-31' não é uma data válida (comando da linha 1)");
    EXPECT_EQ(r.log().last(), "Erro:  '2027-12-31' não é uma data válida (comando da linha 1)");
}

TEST(Runner, MissingTerminatorEndsTheRunTidily) {
    ScriptedRun r(bdSQLServer);
    int linesAtRollback = 0;
    r.factory->onRollback = [&] { linesAtRollback = int(r.log().size()); };
    const RunReport rep =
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
    EXPECT_THROW(ExecutaScript(r.frm, r.te.env), ScriptError);
}

TEST(Runner, ProgressMovesOnlyWithTheWholePercentage) {
    ScriptedRun r(bdSQLServer);
    QStringList lines;
    for (int i = 0; i < 5351; ++i) lines << QStringLiteral("INSERT INTO T VALUES (%1);").arg(i);
    qsizetype sentAtFirstStep = -1;
    r.ui.onProgress = [&](int percent) {
        if (percent == 1) sentAtFirstStep = r.server().events.size();
    };
    r.run(lines);
    EXPECT_EQ(sentAtFirstStep, 54);  // 54 lines make the first whole percent of 5351
    EXPECT_EQ(r.ui.progressSteps.size(), 100);
    EXPECT_EQ(r.ui.eventsProcessed, 100);
    EXPECT_EQ(r.ui.progressSteps.last(), 100);
}

TEST(Completion, OracleRecompilesInvalidTriggersSilently) {
    ScriptedRun r(bdOracle);
    r.server().answer(
        invalidTriggersSql(), {"X"},
        {{"alter trigger A compile"}, {"alter trigger B compile"}, {"alter trigger C compile"}});
    for (const char* name : {"A", "B", "C"})
        r.server().fail(QStringLiteral("alter trigger %1 compile").arg(name),
                        "ORA-04098: trigger is invalid");
    const RunReport rep = r.run({});
    EXPECT_EQ(rep.outcome, RunOutcome::Completed);
    EXPECT_EQ(r.sent(), (QStringList{invalidTriggersSql(), "alter trigger A compile",
                                     "alter trigger B compile", "alter trigger C compile"}));
    EXPECT_EQ(r.opens(), 0);
}

TEST(Completion, AutomaticModeShowsNoMessageAndSpanishOpenFailureIsRaised) {
    ScriptedRun automatic(bdSQLServer);
    automatic.frm.ModoAutomatico = true;
    automatic.run({});
    EXPECT_TRUE(automatic.ui.messages.isEmpty());
    EXPECT_TRUE(automatic.ui.opened.isEmpty());  // Portuguese never opens the log

    ScriptedRun es(bdSQLServer);
    es.frm.iPvIdioma = 2;
    es.ui.openSucceeds = false;
    es.frm.StringComandos = QStringList{};
    EXPECT_THROW(ExecutaScript(es.frm, es.te.env), OpenLogError);
    EXPECT_EQ(es.ui.errors, QStringList{"Não foi possível abrir o arquivo de LOG!"});
    EXPECT_EQ(es.ui.messages, QStringList{"Finalizado"});
}

TEST(Db2, ReconnectsAtTheCountAndAfterManyRenames) {
    ScriptedRun r(bdDB2);
    // Comment first: the count is still 0, so the connection is reopened.
    r.run({"//;", "CREATE TABLE T (A INT);"});
    EXPECT_EQ(r.opens(), 1 + 1);  // + the end of the run

    // After the 1000th statement, and after each following comment that keeps the count.
    ScriptedRun many(bdDB2);
    QStringList lines;
    for (int i = 0; i < 1000; ++i) lines << QStringLiteral("INSERT INTO T VALUES (%1);").arg(i);
    many.run(lines + QStringList{"//;", "//;", "INSERT INTO T VALUES (0);", "//;"});
    EXPECT_EQ(many.opens(), 3 + 1);

    ScriptedRun renames(bdDB2);
    renames.te.env.translate = [](const QString& c, const dialect::TranslationTarget&,
                                  dialect::Catalog&) {
        dialect::TranslationResult t{.text = c};
        t.db2Renames = 1;
        return t;
    };
    QStringList idx;
    for (int i = 0; i < 11; ++i) idx << QStringLiteral("CREATE INDEX I%1 ON T (A);").arg(i);
    renames.run(idx);
    EXPECT_EQ(renames.opens(), 1 + 1);  // after the 11th rename, then the end of the run
    EXPECT_EQ(renames.frm.ContaIndicesDB2, 0);
}

TEST(Db2, ReorganisationReconnectsAndReportsItsFailure) {
    ScriptedRun r(bdDB2);
    r.te.env.translate = [](const QString& c, const dialect::TranslationTarget&,
                            dialect::Catalog&) {
        dialect::TranslationResult t{.text = c};
        t.tableToReorganise = "ABC_ITEM";
        return t;
    };
    r.server().failContaining("ADMIN_CMD", "SQL2306N");
    r.run({"ALTER TABLE ABC_ITEM DROP COLUMN X;"});
    EXPECT_EQ(r.sent(),
              (QStringList{"ALTER TABLE ABC_ITEM DROP COLUMN X;",
                           "CALL ADMIN_CMD('REORG TABLE QTV.ABC_ITEM ALLOW READ ACCESS')"}));
    EXPECT_EQ(r.failures(),
              QStringList{"Comando: CALL ADMIN_CMD('REORG TABLE QTV.ABC_ITEM ALLOW READ ACCESS')  "
                          "Erro:  SQL2306N"});
    EXPECT_EQ(r.opens(), 2);
    EXPECT_EQ(r.ui.memoHistory.last(),
              "CALL ADMIN_CMD('REORG TABLE QTV.ABC_ITEM ALLOW READ ACCESS')");
}

TEST(NullFlag, CatalogueUpdateAndItsFallback) {
    const QString update =
        "update RDB$RELATION_FIELDS set  RDB$NULL_FLAG = 1 where (RDB$FIELD_NAME = 'COL') and  "
        "(RDB$RELATION_NAME = 'TAB')";
    auto translate = [](const QString& c, const dialect::TranslationTarget&, dialect::Catalog&) {
        dialect::TranslationResult t{.text = c};
        t.nullabilityChange = dialect::NullabilityChange{"TAB", " COL ", false};
        t.skipExecution = true;
        return t;
    };
    // A server that accepts the catalogue update: the statement itself is withheld.
    ScriptedRun accepts(bdInterbase);
    accepts.te.env.translate = translate;
    accepts.run({"{GUID_N1}ALTER TABLE TAB MODIFY COL NOT NULL;"});
    EXPECT_EQ(accepts.sent(), QStringList{update});
    EXPECT_TRUE(accepts.recordedGuids().isEmpty());

    // Refused: the DDL form; when that fails too, the nullability line with "Erro::  ".
    ScriptedRun refuses(bdInterbase);
    refuses.te.env.translate = translate;
    refuses.server().fail(update,
                          "UPDATE operation is not allowed for system table RDB$RELATION_FIELDS");
    refuses.server().failContaining("SET NOT NULL", "Cannot make field COL of table TAB NOT NULL");
    refuses.run({"ALTER TABLE TAB MODIFY COL NOT NULL;"});
    EXPECT_EQ(refuses.sent(), (QStringList{update, "ALTER TABLE TAB ALTER COL SET NOT NULL"}));
    EXPECT_EQ(refuses.failures(),
              QStringList{"Comando: ALTER TABLE TAB ALTER COL SET NOT NULL  Erro::  Cannot make "
                          "field COL of table TAB NOT NULL"});
}
