/*
 * Checks how Translator kind 0 rewrites single statements. DROP COLUMN loses COLUMN, CLOB becomes
 * BLOB SUB_TYPE TEXT, a CHECK gains an IS NULL branch when the catalog says the column allows
 * null, and MODIFY becomes ALTER while reporting any nullability change. Each case runs on a fresh
 * Translator whose fake catalog is seeded only when the case gives an answer, then compares the
 * text, the skip flag and the reported change. The last two tests pin the reported table name with
 * its trailing blank, and show a catalog failure surfacing as Error after its question was logged.
 */
#include <gtest/gtest.h>

#include <optional>

#include "TranslationHarness.h"

using namespace qv;
using qv::test::Translator;

namespace {

// Used with all three catalog answers; only a column that allows null gets the widened form, and
// the doubled blanks after COLUNA in that form are part of the expected text.
const char* const kCheck =
    "ALTER TABLE TABELA ADD CONSTRAINT TABELA_COLUNA_CK CHECK (COLUNA IN ('S', 'N'));";
const char* const kCheckWithNull =
    "ALTER TABLE TABELA ADD CONSTRAINT TABELA_COLUNA_CK CHECK (COLUNA  IS NULL OR COLUNA  IN ('S', "
    "'N'));";

// The defaults suit cases with no nullability change; the last four fields are read only by the
// loop's checks against nullabilityChange and skipExecution.
struct Case {
    const char* text;
    std::optional<bool> allowsNull;  // the catalog's answer; none: no such column
    const char* expected;
    bool alteraNulo = false;
    bool permiteNulo = false;
    bool naoExecuta = false;
    const char* coluna = "";
};

}  // namespace

TEST(FirebirdRules, EdgeCases) {
    const Case cases[] = {
        {"ALTER TABLE TABELA DROP COLUMN COLUNA;", {}, "ALTER TABLE TABELA DROP COLUNA;"},
        {"ALTER TABLE TABELA DROP  COLUMN COLUNA;", {}, "ALTER TABLE TABELA DROP   COLUNA;"},
        {"ALTER TABLE TABELA ADD COLUNA CLOB;",
         {},
         "ALTER TABLE TABELA ADD COLUNA BLOB SUB_TYPE TEXT;"},
        {kCheck, true, kCheckWithNull},
        {kCheck, false, kCheck},
        {kCheck, std::nullopt, kCheck},
        {"ALTER TABLE TABELA MODIFY COLUNA NOT NULL;",
         {},
         "ALTER TABLE TABELA ALTER COLUNA ;",
         true,
         false,
         true,
         "COLUNA "},
        {"ALTER TABLE TABELA MODIFY COLUNA NULL;",
         {},
         "ALTER TABLE TABELA ALTER COLUNA ;",
         true,
         true,
         true,
         "COLUNA "},
        {"ALTER TABLE TABELA MODIFY COLUNA VARCHAR(25) NOT NULL;",
         {},
         "ALTER TABLE TABELA ALTER COLUNA TYPE VARCHAR(25) ;",
         true,
         false,
         false,
         "COLUNA "},
        {"ALTER TABLE TABELA MODIFY COLUNA VARCHAR(25);",
         {},
         "ALTER TABLE TABELA ALTER COLUNA TYPE VARCHAR(25);",
         false,
         false,
         false,
         "COLUNA "},
        {"ALTER TABLE TABELA MODIFY COLUNA SMALLINT;",
         {},
         "ALTER TABLE TABELA ALTER COLUNA TYPE SMALLINT;",
         false,
         false,
         false,
         "COLUNA "},
        // Narrowed first, then given its TYPE.
        {"ALTER TABLE TABELA MODIFY COLUNA NUMBER(3);",
         {},
         "ALTER TABLE TABELA ALTER COLUNA TYPE SMALLINT;",
         false,
         false,
         false,
         "COLUNA "},
        {"ALTER TABLE TABELA MODIFY (COLUNA NOT NULL);",
         {},
         "ALTER TABLE TABELA ALTER (COLUNA );",
         true,
         false,
         true,
         "COLUNA "},
    };
    for (const Case& c : cases) {
        Translator tr(0);
        // Left unseeded, the catalog answers nothing found, which keeps kCheck unchanged just like
        // an explicit false.
        if (c.allowsNull) tr.catalog.allowsNull[{"TABELA", "COLUNA"}] = *c.allowsNull;
        const auto out = tr.run(c.text);
        EXPECT_EQ(out.text, QString(c.expected)) << c.text;
        EXPECT_EQ(out.skipExecution, c.naoExecuta) << c.text;
        // ASSERT ends the case before nullabilityChange is dereferenced when it is absent.
        ASSERT_EQ(out.nullabilityChange.has_value(), c.alteraNulo) << c.text;
        if (c.alteraNulo) {
            EXPECT_EQ(out.nullabilityChange->allowsNull, c.permiteNulo) << c.text;
            EXPECT_EQ(out.nullabilityChange->column, QString(c.coluna)) << c.text;
        }
    }
}

TEST(FirebirdRules, ModifyNamesTheTableWithItsBlank) {
    Translator tr(0);
    const auto out = tr.run("ALTER TABLE TABELA MODIFY COLUNA NOT NULL;");
    ASSERT_TRUE(out.nullabilityChange);
    EXPECT_EQ(out.nullabilityChange->table, "TABELA ");
    // MODIFY on this kind needs no catalog question.
    EXPECT_TRUE(tr.asked().isEmpty());
}

TEST(FirebirdRules, FailingNullabilityQuestionRaises) {
    Translator tr(0);
    // Every question now throws after it is logged, so the single entry in asked shows the CHECK
    // rule asked once before failing.
    tr.catalog.failure = "no permission for read access";
    EXPECT_THROW(tr.run(kCheck), Error);
    EXPECT_EQ(tr.asked(), QStringList{"columnAllowsNull(TABELA, COLUNA)"});
}
