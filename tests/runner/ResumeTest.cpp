// A resumed run and the status report on a scripted server: which versions they accept, what
// the ledger makes them skip or count, and that the report changes nothing.
#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "runner/Directives.h"
#include "runner/RunnerFixture.h"
#include "runner/ScriptStatus.h"

using namespace qv;
using namespace qv::test;
using Kind = db::ScriptedEvent::Kind;

namespace {

// The exact text of the ledger read. answerLedger scripts its answer and executions counts it, so
// a change to this query in the runner must be mirrored here, or the ledger read goes unanswered
// and its count stays at zero.
const QString kLedgerRead = QStringLiteral("select GUID_SQL from GER_SQL_EXECUTADO");
const QString kVersionRead = QStringLiteral("select * FROM GER_DBVERSAO");

// Answers the ledger read with one GUID_SQL column and the given rows. An empty list stands for an
// empty ledger, not a missing one; a missing ledger is scripted with fail instead.
void answerLedger(db::ScriptedServer& server, const QList<QVariantList>& guids) {
    server.answer(kLedgerRead, {"GUID_SQL"}, guids);
}

// Adds one for each Execute event whose text matches exactly, because a bool sums as 0 or 1.
// Begin, Direct and other kinds never count.
int executions(const db::ScriptedServer& server, const QString& sql) {
    int n = 0;
    for (const auto& e : server.events) n += e.kind == Kind::Execute && e.text == sql;
    return n;
}

// One row of the version table: the database's version, the script's update version, and the
// verdict versionVerdict must give for the pair.
struct VersionCase {
    const char* database;
    const char* update;  // nullptr: the script states no update version
    VersionVerdict verdict;
};

void PrintTo(const VersionCase& c, std::ostream* os) {
    *os << c.database << " against an update to " << (c.update ? c.update : "(none)");
}

class ResumedVersion : public testing::TestWithParam<VersionCase> {};

// The status's verdict and the runs agree: a plain run takes what agrees, a resumed run also
// what an interrupted update of this script left behind.
TEST_P(ResumedVersion, AcceptedByTheRunAsTheStatusJudgesIt) {
    const VersionCase& c = GetParam();
    // The script requires database version 5.17 and holds a single guarded statement, so an
    // accepted run sends exactly one text.
    QStringList script{"VERSAOBANCO=5.17;", "{GUID_A1}insert into T values (1);"};
    if (c.update) script.prepend(QStringLiteral("//VERSAO_ATUALIZACAO=%1;").arg(c.update));
    ScriptVersions versions{QStringLiteral("5.17"), std::nullopt};
    if (c.update) versions.update = QString::fromLatin1(c.update);
    EXPECT_EQ(versionVerdict(c.database, versions), c.verdict);

    // Each case runs twice. For example, "5.18X" against an update to "5.18" is Interrupted, so
    // the plain run stops early with nothing sent, while the resumed run completes and sends the
    // one insert.
    for (const bool resume : {false, true}) {
        SCOPED_TRACE(resume ? "resumed" : "plain");
        ScriptedRun r(DatabaseKind::SqlServer);
        answerLedger(r.server(), {});
        r.options.databaseVersion = c.database;
        r.options.resume = resume;
        // RecordingUi answers No once its queue is empty, so this Yes is what lets a test version
        // get past its question.
        r.ui.answers = {Answer::Yes};  // a test version asks first
        const bool accepted = c.verdict == VersionVerdict::Agrees ||
                              (resume && c.verdict == VersionVerdict::Interrupted);
        EXPECT_EQ(r.run(script).outcome,
                  accepted ? RunOutcome::Completed : RunOutcome::StoppedEarly);
        // sent() leaves out ledger traffic, so the ledger insert for GUID_A1 does not add to this
        // count.
        EXPECT_EQ(r.sent().size(), accepted ? 1 : 0);
    }
}

// Note how the suffix decides the verdict: "5.18X" against 5.18 is Interrupted, but "5.18x"
// Differs. Likewise "5.18" against 5.18T is Updated, but "5.18T" against 5.18T Differs.
INSTANTIATE_TEST_SUITE_P(Cases, ResumedVersion,
                         testing::Values(VersionCase{"5.17", "5.18", VersionVerdict::Agrees},
                                         VersionCase{"5.17X", "5.18", VersionVerdict::Agrees},
                                         VersionCase{"5.18X", "5.18", VersionVerdict::Interrupted},
                                         VersionCase{"5.18X", "5.18T", VersionVerdict::Interrupted},
                                         VersionCase{"5.18TX", "5.18T", VersionVerdict::Differs},
                                         VersionCase{"5.18", "5.18", VersionVerdict::Updated},
                                         VersionCase{"5.18", "5.18T", VersionVerdict::Updated},
                                         VersionCase{"5.18T", "5.18T", VersionVerdict::Differs},
                                         VersionCase{"5.18x", "5.18", VersionVerdict::Differs},
                                         VersionCase{"5.19X", "5.18", VersionVerdict::Differs},
                                         VersionCase{"X", nullptr, VersionVerdict::Differs}));

// With no required database version, even a version below the named update agrees.
TEST(ResumedVersion, AnyVersionAgreesWithAScriptThatChecksNone) {
    EXPECT_EQ(versionVerdict("1.0", {std::nullopt, QStringLiteral("5.18")}),
              VersionVerdict::Agrees);
}

const QStringList kLedgeredScript{
    "{GUID_A1}insert into T values (1);",
    "{GUID_A2}insert into T values (2);",
    "{GUID_A3}insert into T values (3);",  // fails if it is executed
    "insert into T values (4);",
    "{GUID_A1}insert into T values (5);",  // the GUID repeated
    "{GUID_A6}{ORACLE}insert into T values (6);",
};

TEST(ResumedRun, SkipsWhatTheLedgerHoldsAndRunsTheRest) {
    ScriptedRun r(DatabaseKind::SqlServer);
    r.options.resume = true;
    // A3 as a CHAR column pads it; a row of no statement of the script changes nothing.
    answerLedger(r.server(), {{"A1"}, {"A3  "}, {"RESERVED"}, {"A6"}});
    // If A3 were executed, the run would fail, so the Completed outcome proves it was skipped.
    r.server().fail("insert into T values (3);", "duplicate key");
    const RunResult rep = r.run(kLedgeredScript);

    EXPECT_EQ(rep.outcome, RunOutcome::Completed);
    EXPECT_EQ(rep.skipped, 3);
    EXPECT_EQ(r.sent(), (QStringList{"insert into T values (2);", "insert into T values (4);"}));
    // Only A2 gets a ledger insert. Statement 4 carries no GUID, so running it records nothing.
    EXPECT_EQ(r.recordedGuids(), QStringList{"A2"});
    // The single line is the log's header, which means no statement failed.
    EXPECT_EQ(r.log().size(), 1);
    EXPECT_EQ(r.ui.progress(), 100);
    EXPECT_EQ(executions(r.server(), kLedgerRead), 1);  // read once, at the start
}

// The ledger is scripted with A1 and A2 but never read. All five non-Oracle statements are sent,
// including both A1 lines.
TEST(ResumedRun, PlainRunReadsNoLedgerAndSkipsNothing) {
    ScriptedRun r(DatabaseKind::SqlServer);
    answerLedger(r.server(), {{"A1"}, {"A2"}});
    const RunResult rep = r.run(kLedgeredScript);
    EXPECT_EQ(rep.skipped, 0);
    EXPECT_EQ(r.sent().size(), 5);
    EXPECT_EQ(executions(r.server(), kLedgerRead), 0);
}

TEST(ResumedRun, EndsBeforeItsFirstStatementWhenTheLedgerCannotBeRead) {
    ScriptedRun r(DatabaseKind::SqlServer);
    r.options.resume = true;
    // A missing ledger table ends the run with the ledgerUnreadable text followed by the server's
    // own message, before any statement is sent.
    r.server().fail(kLedgerRead, "Invalid object name 'GER_SQL_EXECUTADO'.");
    const RunResult rep = r.run(kLedgeredScript);
    EXPECT_EQ(rep.outcome, RunOutcome::Error);
    EXPECT_EQ(rep.error,
              portugueseTexts().ledgerUnreadable + "Invalid object name 'GER_SQL_EXECUTADO'.");
    EXPECT_TRUE(r.sent().isEmpty());
}

const QStringList kStatusScript{
    "//VERSAO_ATUALIZACAO=5.18;",
    "VERSAOBANCO=5.17;",
    "{GUID_V1}UPDATE GER_DBVERSAO SET VERSAO = '5.18X';",
    "{GUID_C1}CREATE TABLE T (A INTEGER);",
    "{GUID_C2}{ORACLE}CREATE TABLE O (A INTEGER);",
    "{GUID_C3}{SQLSERVER}TRY DROP INDEX I ON T;",
    "CREATE TABLE U (A INTEGER);",
    "{GUID_C4}ESPERA;",
    "{GUID_C5}//UPDATE T SET A = 1;",
    "{GUID_C6}{DB2}{INTERBASE}DROP TABLE X;",
    "{GUID_C7}EXECUTA_CODIGO_DELPHI=Ajusta;",
    "UPDATE GER_DBVERSAO SET VERSAO = '5.18';",
};

struct StatusCase {
    DatabaseKind kind;
    QList<int> pendingLines;
};

void PrintTo(const StatusCase& c, std::ostream* os) {
    *os << "kind " << int(c.kind);
}

class Status : public testing::TestWithParam<StatusCase> {};

// Applied: in the ledger. Pending: would run and be recorded. Unguarded: would run every time,
// a GUID or not (a pause, a routine). Directives, comments and other systems' statements count
// nowhere.
TEST_P(Status, CountsTheSystemsStatementsInAReadOnlyTransactionItRollsBack) {
    const StatusCase& c = GetParam();
    ScriptedRun r(c.kind);
    // The database is at "5.18X" while the script updates to 5.18, which gives the Interrupted
    // verdict. Only V1 of the ledger rows counts as applied.
    r.server().answer(kVersionRead, {"VERSAO", "RELEASE_BANCO"}, {{"5.18X", 0}});
    answerLedger(r.server(), {{"V1"}, {"RESERVED"}});
    PreparationContext ctx;
    ctx.kind = c.kind;
    ctx.oracleVersion = r.options.oracleVersion;
    const ScriptStatus status = readScriptStatus(r.session, kStatusScript, ctx);

    EXPECT_EQ(status.databaseVersion, "5.18X");
    EXPECT_EQ(status.verdict, VersionVerdict::Interrupted);
    EXPECT_EQ(status.applied, 1);
    QList<int> pendingLines;
    for (const PendingStatement& st : status.pending) pendingLines << st.line;
    EXPECT_EQ(pendingLines, c.pendingLines);
    EXPECT_EQ(status.pending.first().text,
              "CREATE TABLE T (A INTEGER)" + QString(c.kind == DatabaseKind::Oracle ? "" : ";"));
    EXPECT_EQ(status.unguarded, 4);
    EXPECT_TRUE(status.complete);

    const QList<db::ScriptedEvent>& events = r.server().events;
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.first().kind, Kind::Begin);
    EXPECT_EQ(events.first().text, "READ ONLY");
    EXPECT_EQ(events.last().kind, Kind::Rollback);
    // Every event between the READ ONLY begin and the rollback must be a select, which is how the
    // test shows the report writes nothing.
    for (const auto& e : events.mid(1, events.size() - 2)) {
        EXPECT_EQ(e.kind, Kind::Execute);
        EXPECT_TRUE(e.text.startsWith("select", Qt::CaseInsensitive)) << e.text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Systems, Status,
                         testing::Values(StatusCase{DatabaseKind::Firebird, {4}},
                                         StatusCase{DatabaseKind::Oracle, {4, 5}},
                                         StatusCase{DatabaseKind::Db2, {4}},
                                         StatusCase{DatabaseKind::SqlServer, {4, 6}}));

// An update that is done leaves nothing pending: what ran without its row (a tolerated failure,
// a refused row) is counted apart, and the ledger's width is read in the same transaction.
TEST(Status, AtTheUpdatesVersionWhatTheLedgerLacksIsNotRecordedNotPending) {
    // Both passes have V1 and C1 applied. At "5.18" (Updated), the tolerated TRY DROP INDEX of C3,
    // which has no ledger row, counts as notRecorded. At "5.18X" (Interrupted), the same statement
    // is the one pending line.
    for (const char* version : {"5.18", "5.18X"}) {
        SCOPED_TRACE(version);
        ScriptedRun r(DatabaseKind::SqlServer);
        r.server().answer(kVersionRead, {"VERSAO", "RELEASE_BANCO"}, {{version, 0}});
        answerLedger(r.server(), {{"V1"}, {"C1"}});
        // Answers only the INFORMATION_SCHEMA query, with a width of 32. Returning false for any
        // other text leaves the version and ledger reads to their scripted answers.
        r.server().handler = [](const QString& sql, const db::Params&, db::ResultSet& out) {
            if (!sql.contains("INFORMATION_SCHEMA")) return false;
            out.columns = {"CHARACTER_MAXIMUM_LENGTH"};
            out.rows = {{32}};
            return true;
        };
        PreparationContext ctx;
        ctx.kind = DatabaseKind::SqlServer;
        const ScriptStatus status = readScriptStatus(r.session, kStatusScript, ctx);
        const bool done = QString(version) == "5.18";
        EXPECT_EQ(status.verdict, done ? VersionVerdict::Updated : VersionVerdict::Interrupted);
        EXPECT_EQ(status.applied, 2);
        EXPECT_EQ(status.notRecorded, done ? 1 : 0);  // the tolerated DROP INDEX
        EXPECT_EQ(status.pending.size(), done ? 0 : 1);
        EXPECT_EQ(status.ledgerWidth, 32);
        EXPECT_EQ(r.server().events.last().kind, Kind::Rollback);
    }
}

TEST(Status, CannotTellWithoutTheVersionOrTheLedgerAndStillRollsBack) {
    // The first pass scripts no version row, and the second makes the ledger read fail. Either way
    // readScriptStatus throws, and the last event must still be the rollback of its transaction.
    for (const bool ledgerMissing : {false, true}) {
        SCOPED_TRACE(ledgerMissing ? "no ledger" : "no version");
        ScriptedRun r(DatabaseKind::Firebird);
        if (ledgerMissing) {
            r.server().answer(kVersionRead, {"VERSAO", "RELEASE_BANCO"}, {{"5.17", 0}});
            r.server().fail(kLedgerRead, "Table unknown");
        } else {
            answerLedger(r.server(), {});
        }
        EXPECT_THROW(readScriptStatus(r.session, kStatusScript, {}), Error);
        EXPECT_EQ(r.server().events.last().kind, Kind::Rollback);
    }
}

}  // namespace
