// What the runner hands the translation and what it takes from the result.
#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "runner/RunnerFixture.h"

using namespace qv;
using namespace qv::test;

TEST(TranslationStep, TargetAndCatalogComeFromTheSession) {
    ScriptedRun r(DatabaseKind::SqlServer);
    r.options.indexSpace = true;
    r.server().answer("SELECT NAME FROM CATALOGO", {"NAME"}, {{"CK_1"}});
    QStringList seen;
    r.te.env.translate = [&seen](const QString& statement, const dialect::TranslationTarget& target,
                                 dialect::Catalog& catalog) {
        EXPECT_EQ(target.kind, DatabaseKind::SqlServer);
        EXPECT_TRUE(target.indexSpace);
        if (catalog.lookUp(" SELECT NAME FROM CATALOGO ")) seen << catalog.field("NAME").asString();
        return dialect::TranslationResult{.text = statement};
    };
    r.run({"CREATE TABLE T (A INT);"});
    EXPECT_EQ(seen, QStringList{"CK_1"});
    EXPECT_EQ(r.sent(), (QStringList{"SELECT NAME FROM CATALOGO", "CREATE TABLE T (A INT);"}));
}

TEST(TranslationStep, SilencedFailuresStayOutOfTheLog) {
    ScriptedRun r(DatabaseKind::SqlServer);
    r.te.env.translate = [](const QString& statement, const dialect::TranslationTarget&,
                            dialect::Catalog&) {
        dialect::TranslationResult t{.text = statement};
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
