/*
 * Checks dialect::EmptyCatalog, the catalog of a dry run, against the test Translator. For each
 * database kind and statement, the Translator's result is the reference, and translateStatement
 * with an EmptyCatalog and the same target must give equal output.
 */
#include <gtest/gtest.h>

#include "TranslationHarness.h"
#include "db/sql/Backend.h"

using namespace qv;
using qv::test::Translator;

// The dry run's catalog: every rule takes the path of a look-up that found nothing, exactly
// as on a database whose catalog has no rows.
TEST(EmptyCatalog, TranslatesAsACatalogWithoutRows) {
    const std::pair<int, const char*> cases[] = {
        {0, "DROP CHECK_CONSTRAINT COLUNA TABELA;"},
        {0, "ALTER TABLE TABELA ADD CONSTRAINT TABELA_COLUNA_CK CHECK (COLUNA IN ('S', 'N'));"},
        {0, "ALTER TABLE TABELA MODIFY COLUNA NOT NULL;"},
        {1, "DROP CHECK_CONSTRAINT COLUNA TABELA"},
        {2,
         "ALTER TABLE TABELA ADD CONSTRAINT TABELA_COLUNA_DESCRICAO_CK CHECK (COLUNA IN ('S', "
         "'N'));"},
        {2, "ALTER TABLE TABELA DROP CONSTRAINT TABELA_UNIQUE_DESCRICAO_UK;"},
        {3, "DROP CHECK_DEFAULT COLUNA TABELA;"},
        {3, "ALTER TABLE TABELA MODIFY COLUNA VARCHAR(25);"},
        {3, "ALTER TABLE TABELA MODIFY COLUNA NOT NULL;"},
        {3, "CREATE SEQUENCE S START WITH 1 NOCYCLE;"},
    };
    for (const auto& [kind, statement] : cases) {
        Translator withoutRows(kind);
        const auto expected = withoutRows.run(statement);
        dialect::EmptyCatalog empty;
        const auto out = dialect::translateStatement(statement, withoutRows.target, empty);
        // Text is compared on its own first so a failure prints both texts; == then covers the
        // other outputs as well.
        EXPECT_EQ(out.text, expected.text) << statement;
        EXPECT_TRUE(out == expected) << statement;
    }
}

TEST(EmptyCatalog, FindsNothingAndHasNoFields) {
    dialect::EmptyCatalog empty;
    EXPECT_FALSE(empty.lookUp("SELECT NAME FROM SYSOBJECTS"));
    // No look-up has found a row, so asking for a field throws Error.
    EXPECT_THROW(empty.field("NAME"), Error);
    EXPECT_NO_THROW(empty.releaseCursors());
}
