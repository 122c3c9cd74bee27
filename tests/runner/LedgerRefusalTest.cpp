// A ledger that exists but refuses rows, against one that is missing, on a scripted server: how
// a failed insert is judged, what the run tells at its end however it ends, and the width of
// GUID_SQL that a resumed run needs.
#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "runner/Ledger.h"
#include "runner/RunnerFixture.h"

using namespace qv;
using namespace qv::test;

namespace {

// The start of the runner's ledger insert. Both failContaining and the handlers below match
// statements on this text.
const QString kInsert = QStringLiteral("insert into GER_SQL_EXECUTADO");

// Every ledger insert fails with `message`.
void refuseRows(ScriptedRun& r, const QString& message) {
    // Only statements containing kInsert fail, so the script's own statements run as usual and
    // only ledger rows are refused.
    r.server().failContaining(kInsert, message);
}

QString notRecordedLine(int count, int line, const QString& guid, const QString& reason) {
    return texts::statementsNotRecordedLine(portugueseTexts(), count, line, guid, reason);
}

}  // namespace

// Each message is judged twice: directly by saysLedgerIsMissing, and through recordGuid against a
// server that fails the insert with it. A missing table yields NoLedger with an empty reason. Any
// other failure yields Refused carrying the whole message. An unknown table named from a ledger
// trigger, such as AUDITORIA, counts as a refusal and not as a missing ledger.
TEST(LedgerRefusal, MissingTableIsToldFromARefusalByEachSystemsMessage) {
    struct Case {
        const char* message;
        bool missing;
    };
    const Case cases[] = {
        {"Dynamic SQL Error\nSQL error code = -204\nTable unknown\nGER_SQL_EXECUTADO\nAt line 1, "
         "column 13",
         true},
        {"ORA-00942: table or view does not exist", true},
        {"[IBM][CLI Driver][DB2/LINUXX8664] SQL0204N  \"QTV.GER_SQL_EXECUTADO\" is an undefined "
         "name.  SQLSTATE=42704",
         true},
        {"Invalid object name 'GER_SQL_EXECUTADO'.", true},
        {"invalid object name 'dbo.ger_sql_executado'.", true},
        // The table is there and says no.
        {"arithmetic exception, numeric overflow, or string truncation\nstring right "
         "truncation\nexpected length 32, actual 36",
         false},
        {"Operation violates CHECK constraint INTEG_5 on view or table GER_SQL_EXECUTADO", false},
        {"exception 1\nLEDGER_CLOSED\nthe ledger is closed\nAt trigger 'GER_SQL_EXECUTADO_BI'",
         false},
        {"no permission for INSERT access to TABLE GER_SQL_EXECUTADO", false},
        {"ORA-01031: insufficient privileges", false},
        {"ORA-12899: value too large for column \"QTV\".\"GER_SQL_EXECUTADO\".\"GUID_SQL\"", false},
        {"String or binary data would be truncated in table 'GER_SQL_EXECUTADO', column "
         "'GUID_SQL'.",
         false},
        {"SQL0302N  The value of a host variable in the EXECUTE or OPEN statement is out of range",
         false},
        {"Column unknown\nDTA_EXECUCAO", false},
        // A trigger of the ledger that fails on a table of its own: the ledger refuses.
        {"Dynamic SQL Error\nTable unknown\nAUDITORIA\nAt trigger 'GER_SQL_EXECUTADO_AI'", false},
        {"ORA-00942: table or view does not exist\nORA-06512: at \"QTV.GER_TRG\", line 3\n"
         "ORA-04088: error during execution of trigger 'QTV.GER_TRG'",
         false},
        {"Invalid object name 'AUDITORIA'.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(saysLedgerIsMissing(c.message), c.missing);
        // A fresh run per case, so one case's failing insert never reaches the next.
        ScriptedRun r(DatabaseKind::Firebird);
        refuseRows(r, c.message);
        const LedgerWrite row = recordGuid(r.session.lookUp, "G1", "x");
        EXPECT_EQ(row.outcome,
                  c.missing ? LedgerWrite::Outcome::NoLedger : LedgerWrite::Outcome::Refused);
        EXPECT_EQ(row.reason, c.missing ? QString() : QString(c.message));
    }
}

// One line for the whole run, naming the first refused statement; the statement stays applied.
TEST(LedgerRefusal, RefusedRowsAreToldOnceAtTheEndAndFailTheRun) {
    // The same outcome is expected on all four kinds, since the refusal comes from the scripted
    // server and not from any system's own wording.
    for (const DatabaseKind kind : {DatabaseKind::Firebird, DatabaseKind::Oracle, DatabaseKind::Db2,
                                    DatabaseKind::SqlServer}) {
        SCOPED_TRACE(int(kind));
        ScriptedRun r(kind);
        refuseRows(r, "string right truncation");
        const RunResult rep = r.run(
            {"{GUID_A1}CREATE TABLE T (A INTEGER);", "", "  ", "{GUID_A2}INSERT INTO T VALUES (1);",
             "INSERT INTO T VALUES (2);", "{GUID_A3}INSERT INTO T", "VALUES (3);"});
        EXPECT_EQ(rep.outcome, RunOutcome::CompletedWithFailures);
        EXPECT_EQ(r.failures(),
                  QStringList{notRecordedLine(3, 1, "A1", "string right truncation")});
        // recordedGuids lists every attempted row, refused or not, so all three GUIDs appear.
        EXPECT_EQ(r.recordedGuids(), (QStringList{"A1", "A2", "A3"}));  // attempted, each time
        // No rollback is expected: a refused ledger row does not undo the statement it records.
        EXPECT_EQ(r.server().count(db::ScriptedEvent::Kind::Rollback), 0);
    }
}

TEST(LedgerRefusal, AMissingLedgerStaysSilent) {
    ScriptedRun r(DatabaseKind::SqlServer);
    refuseRows(r, "Invalid object name 'GER_SQL_EXECUTADO'.");
    const RunResult rep = r.run({"{GUID_A1}CREATE TABLE T (A INTEGER);"});
    EXPECT_EQ(rep.outcome, RunOutcome::Completed);
    // The single log line shows that a missing ledger adds no failure line of its own.
    EXPECT_EQ(r.log().size(), 1);
}

// The second statement's row is refused, then the run ends otherwise than at its last line.
TEST(LedgerRefusal, ToldAlsoWhenTheRunEndsByErrorInterruptionOrStop) {
    // A2 sits at index 1, so the line told for it is 2 with a count of 1. The VERSAOBANCO=9.99
    // directive is what stops the first run early.
    const QStringList script{"{GUID_A1}CREATE TABLE T (A INTEGER);",
                             "{GUID_A2}INSERT INTO T VALUES (1);", "VERSAOBANCO=9.99;",
                             "INSERT INTO T VALUES (2)"};
    const QString told = notRecordedLine(1, 2, "A2", "CHECK constraint");
    const auto refuseSecond = [](ScriptedRun& r) {
        r.server().handler = [](const QString& sql, const db::Params& params, db::ResultSet&) {
            // Only the ledger insert whose first parameter value is "A2" fails; A1's row goes
            // through.
            if (sql.startsWith(kInsert) && params.value(0).second.toString() == "A2")
                throw systemError("CHECK constraint");
            return false;
        };
    };
    {
        SCOPED_TRACE("stopped by the version check");
        ScriptedRun r(DatabaseKind::Firebird);
        refuseSecond(r);
        EXPECT_EQ(r.run(script).outcome, RunOutcome::StoppedEarly);
        EXPECT_EQ(r.failures(), QStringList{told});
    }
    {
        SCOPED_TRACE("ended by the missing terminator");
        ScriptedRun r(DatabaseKind::Firebird);
        refuseSecond(r);
        QStringList noCheck = script;
        // Dropping the version check leaves "INSERT INTO T VALUES (2)" with no terminator, so the
        // run ends in Error. The failures hold two lines, and the refusal line is the last of
        // them.
        noCheck.removeAt(2);
        EXPECT_EQ(r.run(noCheck).outcome, RunOutcome::Error);
        ASSERT_EQ(r.failures().size(), 2);
        EXPECT_EQ(r.failures().last(), told);
    }
    {
        SCOPED_TRACE("interrupted after the second statement");
        ScriptedRun r(DatabaseKind::Firebird);
        refuseSecond(r);
        int asked = 0;
        // asked counts calls to the interruption check: the first two answer false, and every
        // later call answers true. The interruption line comes before the refusal line.
        r.te.env.interrupted = [&] { return ++asked > 2; };
        EXPECT_EQ(r.run(script).outcome, RunOutcome::Interrupted);
        EXPECT_EQ(r.failures(), (QStringList{portugueseTexts().runInterrupted, told}));
    }
}

TEST(LedgerWidth, ReadFromEachSystemsCatalogue) {
    struct Case {
        DatabaseKind kind;
        const char* fragment;  // of the catalogue query
        // An invalid QVariant stands for no row.
        QVariant answer;       // invalid: no row
        std::optional<int> width;
    };
    const Case cases[] = {
        {DatabaseKind::Firebird, "RDB$CHARACTER_LENGTH", 32, 32},
        {DatabaseKind::Firebird, "RDB$CHARACTER_LENGTH", QVariant(), std::nullopt},  // a BLOB
        {DatabaseKind::Oracle, "USER_TAB_COLUMNS", 36, 36},
        {DatabaseKind::Oracle, "USER_TAB_COLUMNS", 0, std::nullopt},  // not a text column
        {DatabaseKind::Db2, "SYSCAT.COLUMNS", 40, 40},
        {DatabaseKind::SqlServer, "INFORMATION_SCHEMA.COLUMNS", 32, 32},
        {DatabaseKind::SqlServer, "INFORMATION_SCHEMA.COLUMNS", -1, std::nullopt},  // (max)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fragment);
        ScriptedRun r(c.kind);
        QString asked;
        r.server().handler = [&](const QString& sql, const db::Params&, db::ResultSet& out) {
            asked = sql;
            out.columns = {"WIDTH"};
            out.rows = {{c.answer}};
            return true;
        };
        EXPECT_EQ(ledgerGuidWidth(r.session), c.width);
        EXPECT_TRUE(asked.contains(c.fragment)) << asked.toStdString();
        // Every catalogue query must name both the table and the column as quoted literals.
        EXPECT_TRUE(asked.contains("'GER_SQL_EXECUTADO'") && asked.contains("'GUID_SQL'"));
    }
    // A server with no handler returns no row. A catalogue the session cannot read also gives
    // nullopt rather than an error.
    ScriptedRun none(DatabaseKind::Oracle);  // no such table: no row
    EXPECT_EQ(ledgerGuidWidth(none.session), std::nullopt);
    ScriptedRun unreadable(DatabaseKind::Db2);
    unreadable.server().failContaining("SYSCAT", "SQL0551N no privilege");
    EXPECT_EQ(ledgerGuidWidth(unreadable.session), std::nullopt);
}

TEST(LedgerWidth, AResumedRunRefusesALedgerNarrowerThanTheLongestGuid) {
    const QString guid = QStringLiteral("0A1B2C3D-0001-4000-8000-00000000A001");
    const QStringList script{"{GUID_A1}CREATE TABLE T (A INTEGER);",
                             "{GUID_" + guid + "}INSERT INTO T VALUES (1);",
                             "{GUID_" + guid + "7}{ORACLE}INSERT INTO T VALUES (2);"};
    for (const int width : {32, 35, 36, 0}) {
        SCOPED_TRACE(width);
        ScriptedRun r(DatabaseKind::SqlServer);
        r.options.resume = true;
        // An empty ledger for the resume read, so no statement is skipped as already run.
        r.server().answer("select GUID_SQL from GER_SQL_EXECUTADO", {"GUID_SQL"}, {});
        if (width > 0)
            r.server().handler = [width](const QString& sql, const db::Params&,
                                         db::ResultSet& out) {
                if (!sql.contains("INFORMATION_SCHEMA")) return false;
                out.columns = {"CHARACTER_MAXIMUM_LENGTH"};
                out.rows = {{width}};
                return true;
            };
        const RunResult rep = r.run(script);
        if (width == 36 || width == 0) {
            EXPECT_EQ(rep.outcome, RunOutcome::Completed) << rep.error.toStdString();
            continue;
        }
        EXPECT_EQ(rep.outcome, RunOutcome::Error);
        EXPECT_EQ(rep.error, texts::ledgerTooNarrowMessage(portugueseTexts(), width, 36, 2));
        EXPECT_TRUE(r.sent().isEmpty());
    }
}
