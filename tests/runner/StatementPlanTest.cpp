// What is done with a prepared, translated statement: one plan for the run and the dry run.
#include <gtest/gtest.h>

#include <functional>

#include "common/QtPrinters.h"
#include "runner/StatementPlan.h"

using namespace qv;

namespace {

using Tweak = std::function<void(dialect::TranslationResult&)>;

// One script line prepared and then planned for a database kind. tweak edits the translation
// result before planning, and the fields after it give the expected plan.
struct PlanCase {
    const char* name;
    QString line;
    DatabaseKind kind;
    Tweak tweak;  // what the translation makes of the statement, beyond passing it on
    StatementKind planned;
    // The statement as the plan holds it, for example without Oracle's trailing ';'.
    QString statement;
    // What goes to the server, or the routine or procedure name; empty when nothing is sent.
    QString sent;
    // Whether the GUID is to be written to the ledger after success.
    bool recorded;
    // Whether a failure of this statement is to be logged.
    bool failureReported;
    QString followUp;  // its statement; empty when none
};

void PrintTo(const PlanCase& c, std::ostream* os) {
    *os << c.name;
}

// Leaves the translation as prepared, so planning sees the prepared text unchanged.
const Tweak kAsWritten = [](dialect::TranslationResult&) {};

class Plan : public testing::TestWithParam<PlanCase> {};

}  // namespace

TEST_P(Plan, SaysWhatIsSentRecordedAndReported) {
    const PlanCase& c = GetParam();
    PreparationContext ctx;
    ctx.kind = c.kind;
    ctx.oracleVersion = 19.0;
    const PreparedStatement prepared = prepareStatement({c.line}, 0, ctx);
    // Asserted, because a line that preparation did not take has nothing to plan.
    ASSERT_TRUE(prepared.taken());
    // The translation starts from the prepared text, and the case's tweak may change it.
    dialect::TranslationResult translation{.text = prepared.text};
    c.tweak(translation);

    const StatementPlan plan = planStatement(prepared, translation, c.kind);
    EXPECT_EQ(plan.kind, c.planned);
    EXPECT_EQ(plan.statement, c.statement);
    EXPECT_EQ(plan.sent, c.sent);
    // The GUID is carried through whether or not it will be recorded.
    EXPECT_EQ(plan.guid, prepared.guid);
    EXPECT_EQ(plan.recorded, c.recorded);
    EXPECT_EQ(plan.failureReported, c.failureReported);
    EXPECT_EQ(plan.followUp ? plan.followUp->sql : QString(), c.followUp);
}

// GUID presence decides recording for plain statements, and TRY or a silenced translation turns
// off failure reporting. Pause, Reconnect, Withheld and Routine are never recorded. On Oracle the
// trailing ';' goes except in blocks. Follow-ups come only from a nullability change on Firebird
// or a reorganisation on Db2, and whitespace added by translation is trimmed.
INSTANTIATE_TEST_SUITE_P(
    Runner, Plan,
    testing::Values(
        PlanCase{"PlainWithGuid", "{GUID_P1}insert into T values (1);", DatabaseKind::SqlServer,
                 kAsWritten, StatementKind::Plain, "insert into T values (1);",
                 "insert into T values (1);", true, true, ""},
        PlanCase{"PlainWithoutGuidIsNotRecorded", "CREATE TABLE T (A INT);", DatabaseKind::Firebird,
                 kAsWritten, StatementKind::Plain, "CREATE TABLE T (A INT);",
                 "CREATE TABLE T (A INT);", false, true, ""},
        PlanCase{"TranslationTrimmedAsACommandText", "CREATE TABLE T (A INT);", DatabaseKind::Db2,
                 [](dialect::TranslationResult& t) { t.text = "  " + t.text + " \n"; },
                 StatementKind::Plain, "CREATE TABLE T (A INT);", "CREATE TABLE T (A INT);", false,
                 true, ""},
        PlanCase{"Tolerated", "{GUID_P2}TRY DROP TABLE X;", DatabaseKind::SqlServer, kAsWritten,
                 StatementKind::Plain, "DROP TABLE X;", "DROP TABLE X;", true, false, ""},
        PlanCase{"SilencedByTheTranslation", "CREATE SEQUENCE S;", DatabaseKind::SqlServer,
                 [](dialect::TranslationResult& t) { t.failuresSilenced = true; },
                 StatementKind::Plain, "CREATE SEQUENCE S;", "CREATE SEQUENCE S;", false, false,
                 ""},
        PlanCase{"PauseWithGuidIsNotRecorded", "{GUID_P3}ESPERA;", DatabaseKind::SqlServer,
                 kAsWritten, StatementKind::Pause, "ESPERA;", "", false, true, ""},
        PlanCase{"ReconnectOnOracleWithoutItsTerminator", "FECHA;", DatabaseKind::Oracle,
                 kAsWritten, StatementKind::Reconnect, "FECHA", "", false, true, ""},
        PlanCase{"DirectiveInALiteralIsWithheld",
                 "{GUID_P4}insert into T values ('MAXIMOREGISTROS=9');", DatabaseKind::SqlServer,
                 kAsWritten, StatementKind::Withheld, "insert into T values ('MAXIMOREGISTROS=9');",
                 "", false, true, ""},
        PlanCase{"WithheldByTheTranslation", "{GUID_P5}ALTER TABLE T MODIFY C NOT NULL;",
                 DatabaseKind::Firebird,
                 [](dialect::TranslationResult& t) {
                     // Execution is skipped, yet the nullability change still yields the
                     // RDB$NULL_FLAG = 1 update for NOT NULL.
                     t.skipExecution = true;
                     t.nullabilityChange = dialect::NullabilityChange{"T", "C", false};
                 },
                 StatementKind::Withheld, "ALTER TABLE T MODIFY C NOT NULL;", "", false, true,
                 "update RDB$RELATION_FIELDS set  RDB$NULL_FLAG = 1 where (RDB$FIELD_NAME = "
                 "'C') and  (RDB$RELATION_NAME = 'T')"},
        PlanCase{"ProcedureBlockHeldWithoutItsTag",
                 "{GUID_P6}{PROCEDURE}CREATE PROCEDURE P AS BEGIN SELECT 1# END;",
                 DatabaseKind::SqlServer, kAsWritten, StatementKind::ProcedureBlock,
                 "CREATE PROCEDURE P AS BEGIN SELECT 1; END;",
                 "CREATE PROCEDURE P AS BEGIN SELECT 1; END;", true, true, ""},
        PlanCase{"RoutineIsNeverRecorded", "{GUID_P7}EXECUTA_CODIGO_DELPHI=Ajusta;",
                 DatabaseKind::SqlServer, kAsWritten, StatementKind::Routine,
                 "EXECUTA_CODIGO_DELPHI=Ajusta;", "Ajusta", false, true, ""},
        PlanCase{"StoredProcCallHeldWithItsTag", "{GUID_P8}{EXEC_PROCEDURE}P;",
                 DatabaseKind::Oracle, kAsWritten, StatementKind::StoredProcCall,
                 "{EXEC_PROCEDURE}P", "P", true, true, ""},
        PlanCase{"NullabilityOnlyOnFirebird", "ALTER TABLE T MODIFY C NULL;", DatabaseKind::Oracle,
                 [](dialect::TranslationResult& t) {
                     // The same kind of change on Oracle gives no follow-up, and the statement is
                     // sent.
                     t.nullabilityChange = dialect::NullabilityChange{"T", "C", true};
                 },
                 StatementKind::Plain, "ALTER TABLE T MODIFY C NULL", "ALTER TABLE T MODIFY C NULL",
                 false, true, ""},
        PlanCase{"ReorganisationOnDb2", "ALTER TABLE ABC DROP COLUMN X;", DatabaseKind::Db2,
                 [](dialect::TranslationResult& t) { t.tableToReorganise = "ABC"; },
                 StatementKind::Plain, "ALTER TABLE ABC DROP COLUMN X;",
                 "ALTER TABLE ABC DROP COLUMN X;", false, true,
                 "CALL ADMIN_CMD('REORG TABLE QTV.ABC ALLOW READ ACCESS')"},
        PlanCase{"ReorganisationOnlyOnDb2", "ALTER TABLE ABC DROP COLUMN X;",
                 DatabaseKind::SqlServer,
                 [](dialect::TranslationResult& t) { t.tableToReorganise = "ABC"; },
                 StatementKind::Plain, "ALTER TABLE ABC DROP COLUMN X;",
                 "ALTER TABLE ABC DROP COLUMN X;", false, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Plan, NullFlagUpdateFallsBackToTheDdlForm) {
    PreparationContext ctx;
    const PreparedStatement prepared = prepareStatement({"ALTER TABLE T MODIFY C NULL;"}, 0, ctx);
    dialect::TranslationResult translation{.text = prepared.text};
    // Padded names come out trimmed in both the update and the fallback, and nullable true sets
    // RDB$NULL_FLAG to NULL.
    translation.nullabilityChange = dialect::NullabilityChange{" TAB ", " COL ", true};
    const StatementPlan plan = planStatement(prepared, translation, DatabaseKind::Firebird);
    ASSERT_TRUE(plan.followUp);
    EXPECT_EQ(plan.followUp->kind, FollowUp::Kind::NullFlagUpdate);
    EXPECT_EQ(plan.followUp->sql,
              "update RDB$RELATION_FIELDS set  RDB$NULL_FLAG = NULL where (RDB$FIELD_NAME = "
              "'COL') and  (RDB$RELATION_NAME = 'TAB')");
    // fallbackSql holds the DDL form of the same change.
    EXPECT_EQ(plan.followUp->fallbackSql, "ALTER TABLE TAB ALTER COL DROP NOT NULL");
}

TEST(Plan, KindsOfStatementsByPrecedence) {
    struct Kind {
        QString text;
        int banco;
        StatementKind kind;
    };
    // FECHA without ';' is Reconnect for kinds 1 and 3 but Plain for 0, while FECHA; is always
    // Reconnect. A directive word in a literal, even in lower case, withholds the statement.
    // VERSAO_ATUALIZACAO stays Plain, and a PROCEDURE tag wins over a routine word.
    const Kind kinds[] = {
        {"ESPERA;", 0, StatementKind::Pause},
        {"FECHA;", 3, StatementKind::Reconnect},
        {"FECHA", 1, StatementKind::Reconnect},
        {"FECHA", 0, StatementKind::Plain},
        {"VERSAOBANCO=5.17;", 0, StatementKind::Withheld},
        {"INSERT INTO T VALUES ('MAXIMOREGISTROS=');", 0, StatementKind::Withheld},
        {"INSERT INTO T VALUES ('datavalidade=');", 0, StatementKind::Withheld},
        {"VERSAO_ATUALIZACAO=5.18;", 0, StatementKind::Plain},
        {"EXECUTA_CODIGO_DELPHI=Rotina;", 0, StatementKind::Routine},
        {"{PROCEDURE}X EXECUTA_CODIGO_DELPHI=;", 0, StatementKind::ProcedureBlock},
        {"{EXEC_PROCEDURE}P;", 0, StatementKind::StoredProcCall},
    };
    for (const Kind& k : kinds)
        EXPECT_EQ(classifyStatement(k.text, static_cast<DatabaseKind>(k.banco)), k.kind)
            << k.text.toStdString();
    // The prefix and the ';' characters are dropped, so Ajusta;Dados; gives AjustaDados.
    EXPECT_EQ(routineName("EXECUTA_CODIGO_DELPHI=Ajusta;Dados;"), "AjustaDados");
    // The tag and ';' are removed, but the leading space is kept.
    EXPECT_EQ(storedProcName("{EXEC_PROCEDURE} P;"), " P");
}

// One classification: the directive as preparation found it on the upper-cased statement, and
// the statement withheld only where the word stands as written.
TEST(Plan, CarriesTheDirectiveAndWithholdsByTheWordAsWritten) {
    struct Case {
        QString line;
        StatementKind kind;
    };
    // The first line is Plain because the word as written is lower case, yet every line carries
    // one DatabaseVersion directive.
    const Case cases[] = {
        {"versaobanco=5.17 update;", StatementKind::Plain},
        {"versaobanco=5.17;", StatementKind::Withheld},  // upper-cased by the case rule
        {"VERSAOBANCO=5.17 update;", StatementKind::Withheld},
    };
    for (const Case& c : cases) {
        const PreparedStatement prepared = prepareStatement({c.line}, 0, PreparationContext{});
        const StatementPlan plan = planStatement(
            prepared, dialect::TranslationResult{.text = prepared.text}, DatabaseKind::Firebird);
        EXPECT_EQ(plan.kind, c.kind) << c.line.toStdString();
        ASSERT_EQ(plan.directives.size(), 1) << c.line.toStdString();
        EXPECT_EQ(plan.directives.first().which, Directive::DatabaseVersion);
    }
}
