#include <gtest/gtest.h>

#include <optional>

#include "TranslationHarness.h"

using namespace qv;
using qv::test::Translator;

namespace {

QString nullFlagQuery(const QString& tabela, const QString& coluna) {
    return "SELECT RDB$NULL_FLAG NULL_FLAG  FROM RDB$RELATION_FIELDS  WHERE RDB$RELATION_NAME = '" +
           tabela + "' AND RDB$FIELD_NAME = '" + coluna + "' ";
}

const char* const kCheck =
    "ALTER TABLE TABELA ADD CONSTRAINT TABELA_COLUNA_CK CHECK (COLUNA IN ('S', 'N'));";
const char* const kCheckWithNull =
    "ALTER TABLE TABELA ADD CONSTRAINT TABELA_COLUNA_CK CHECK (COLUNA  IS NULL OR COLUNA  IN ('S', "
    "'N'));";

struct Case {
    const char* text;
    std::optional<QVariant> nullFlag;  // the look-up's row; none: no row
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
        {kCheck, QVariant(0), kCheckWithNull},
        {kCheck, QVariant(), kCheckWithNull},
        {kCheck, QVariant(1), kCheck},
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
        if (c.nullFlag)
            tr.answer(nullFlagQuery("TABELA", "COLUNA"), {"NULL_FLAG"}, {{*c.nullFlag}});
        const auto out = tr.run(c.text);
        EXPECT_EQ(out.text, QString(c.expected)) << c.text;
        EXPECT_EQ(out.skipExecution, c.naoExecuta) << c.text;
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
    EXPECT_TRUE(tr.sent().isEmpty());
}

TEST(FirebirdRules, FailingNullFlagLookUpRaises) {
    Translator tr(0);
    tr.server().failContaining("RDB$RELATION_FIELDS", "no permission for read access");
    EXPECT_THROW(tr.run(kCheck), Error);
}
