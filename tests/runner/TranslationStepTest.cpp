// What the runner hands the translation and what it takes from the result.
#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "runner/RunnerFixture.h"

using namespace qv;
using namespace qv::test;

TEST(TranslationStep, TargetAndCatalogComeFromTheSession) {
    ScriptedRun r(DatabaseKind::SqlServer);
    // This option must reach the translation target as indexSpace.
    r.options.indexSpace = true;
    // SQL mentioning SYSOBJECTS is answered with constraint CK_1; any other SQL gets the server's
    // default handling.
    r.server().handler = [](const QString& sql, const db::Params&, db::ResultSet& out) {
        if (!sql.contains("SYSOBJECTS")) return false;
        out.columns = {"CONSTRAINT_NAME"};
        out.rows = {{"CK_1"}};
        return true;
    };
    QStringList seen;
    // The translation checks its target and asks the catalog for T.A's check constraint, which
    // makes the catalog query the server.
    r.te.env.translate = [&seen](const QString& statement, const dialect::TranslationTarget& target,
                                 Catalog& catalog) {
        EXPECT_EQ(target.kind, DatabaseKind::SqlServer);
        EXPECT_TRUE(target.indexSpace);
        seen << catalog.checkConstraintOn("T", "A").value_or("none");
        return dialect::TranslationResult{.text = statement};
    };
    r.run({"CREATE TABLE T (A INT);"});
    EXPECT_EQ(seen, QStringList{"CK_1"});
    // The session's SQL Server catalog was asked, before the statement.
    const QStringList sent = r.sent();
    ASSERT_EQ(sent.size(), 2);
    // The catalog's query went out first and names table T.
    EXPECT_TRUE(sent[0].contains("SYSOBJECTS") && sent[0].contains("T.NAME  = 'T'"))
        << sent[0].toStdString();
    EXPECT_EQ(sent[1], "CREATE TABLE T (A INT);");
}

TEST(TranslationStep, SilencedFailuresStayOutOfTheLog) {
    ScriptedRun r(DatabaseKind::SqlServer);
    r.te.env.translate = [](const QString& statement, const dialect::TranslationTarget&, Catalog&) {
        dialect::TranslationResult t{.text = statement};
        // Only the SEQUENCE statement is silenced. Both CREATEs fail, but only the table's failure
        // is logged.
        t.failuresSilenced = statement.contains("SEQUENCE");
        return t;
    };
    r.server().failContaining("CREATE", "There is already an object named 'S' in the database.");
    const RunResult rep = r.run({"CREATE SEQUENCE S;", "CREATE TABLE S (A INT);"});
    EXPECT_EQ(rep.outcome, RunOutcome::CompletedWithFailures);
    EXPECT_EQ(r.failures(),
              QStringList{"Comando: CREATE TABLE S (A INT);  Erro:  There is already an object "
                          "named 'S' in the database."});
}
