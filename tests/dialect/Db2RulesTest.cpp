/*
 * Table-driven tests of the DB2 translation run through the Translator harness with kind 2. Column
 * changes are rewritten to ALTER COLUMN forms, DATE becomes TIMESTAMP, and the table is named for
 * reorganisation. Constraint and index names are shortened and counted in db2Renames. Check names
 * are probed against the harness catalog, whose takenCheckNames, everyCheckNameTaken and failure
 * fields steer the answers, and each probe shows up in asked().
 */
#include <gtest/gtest.h>

#include "TranslationHarness.h"
#include "dialect/Db2Rules.h"

using namespace qv;
using qv::test::Translator;

namespace {

// One statement and the check names to mark taken in TABELA, then the expected text, the table to
// reorganise (empty for none) and the rename count.
struct Case {
    const char* text;
    QStringList taken;  // check names already in TABELA
    const char* expected;
    const char* reorg;
    int counted;
};

// Its name is longer than 18 characters, so it is shortened: TABELA_COLUNA_DESCRICAO_CK loses its
// underscores and keeps its last 18, ACOLUNADESCRICAOCK.
const char* const kCheck =
    "ALTER TABLE TABELA ADD CONSTRAINT TABELA_COLUNA_DESCRICAO_CK CHECK (COLUNA IN ('S', 'N'));";

}  // namespace

TEST(Db2Rules, EdgeCases) {
    // When a shortened check name is taken, a number is appended to its first 15 characters,
    // giving ACOLUNADESCRICA1 and then ACOLUNADESCRICA2. Per the COLUNA_CK case, each candidate is
    // built from the one before, so with COLUNA_CK and COLUNA_CK1 taken the next is COLUNA_CK12. A
    // name of at most 18 characters, like TABELA_PK, is kept but still counted, and column changes
    // give the table and no count.
    const Case cases[] = {
        {"ALTER TABLE TABELA ADD COLUNA DATE;",
         {},
         "ALTER TABLE TABELA ADD COLUNA TIMESTAMP;",
         "TABELA",
         0},
        {kCheck,
         {},
         "ALTER TABLE TABELA ADD CONSTRAINT ACOLUNADESCRICAOCK CHECK (COLUNA IN ('S', 'N'));",
         "",
         1},
        {kCheck,
         {"ACOLUNADESCRICAOCK"},
         "ALTER TABLE TABELA ADD CONSTRAINT ACOLUNADESCRICA1 CHECK (COLUNA IN ('S', 'N'));",
         "",
         1},
        {kCheck,
         {"ACOLUNADESCRICAOCK", "ACOLUNADESCRICA1"},
         "ALTER TABLE TABELA ADD CONSTRAINT ACOLUNADESCRICA2 CHECK (COLUNA IN ('S', 'N'));",
         "",
         1},
        {"ALTER TABLE TABELA ADD CONSTRAINT TAB_2024_COLUNA_DESCRICAO_CK CHECK (COLUNA IN ('S', "
         "'N'));",
         {},
         "ALTER TABLE TABELA ADD CONSTRAINT ACOLUNADESCRICAOCK CHECK (COLUNA IN ('S', 'N'));",
         "",
         1},
        {"ALTER TABLE TABELA ADD CONSTRAINT COLUNA_CK CHECK (COLUNA IN ('S', 'N'));",
         {"COLUNA_CK", "COLUNA_CK1"},
         "ALTER TABLE TABELA ADD CONSTRAINT COLUNA_CK12 CHECK (COLUNA IN ('S', 'N'));",
         "",
         1},
        {"ALTER TABLE TABELA ADD CONSTRAINT TABELA_OUTRA_TABELA_FK FOREIGN KEY (COLUNA) REFERENCES "
         "OUTRA_TABELA "
         "(COLUNA);",
         {},
         "ALTER TABLE TABELA ADD CONSTRAINT ABELAOUTRATABELAFK FOREIGN KEY (COLUNA) REFERENCES "
         "OUTRA_TABELA "
         "(COLUNA);",
         "",
         1},
        {"ALTER TABLE TABELA DROP CONSTRAINT TABELA_OUTRA_TABELA_FK;",
         {},
         "ALTER TABLE TABELA DROP CONSTRAINT ABELAOUTRATABELAFK;",
         "",
         1},
        {"ALTER TABLE TABELA ADD CONSTRAINT TABELA_PK PRIMARY KEY (COLUNA);",
         {},
         "ALTER TABLE TABELA ADD CONSTRAINT TABELA_PK PRIMARY KEY (COLUNA);",
         "",
         1},
        {"ALTER TABLE TABELA ADD CONSTRAINT TABELA_COLUNA_DESCRICAO_UK UNIQUE (COLUNA);",
         {},
         "ALTER TABLE TABELA ADD CONSTRAINT ACOLUNADESCRICAOUK UNIQUE (COLUNA);",
         "",
         1},
        {"CREATE INDEX TABELA_COLUNA_DESCRICAO_I ON TABELA (COLUNA);",
         {},
         "CREATE INDEX LACOLUNADESCRICAOI ON TABELA (COLUNA);",
         "",
         1},
        {"ALTER TABLE TABELA MODIFY COLUNA VARCHAR(25);",
         {},
         "ALTER TABLE TABELA ALTER COLUMN COLUNA SET DATA TYPE VARCHAR(25);",
         "TABELA",
         0},
        {"ALTER TABLE TABELA MODIFY COLUNA NOT NULL;",
         {},
         "ALTER TABLE TABELA ALTER COLUMN COLUNA SET NOT NULL;",
         "TABELA",
         0},
        {"ALTER TABLE TABELA MODIFY COLUNA NULL;",
         {},
         "ALTER TABLE TABELA ALTER COLUMN COLUNA DROP NOT NULL;",
         "TABELA",
         0},
        {"ALTER TABLE TABELA MODIFY COLUNA DATE;",
         {},
         "ALTER TABLE TABELA ALTER COLUMN COLUNA SET DATA TYPE TIMESTAMP;",
         "TABELA",
         0},
        {"ALTER TABLE TABELA DROP COLUMN COLUNA;",
         {},
         "ALTER TABLE TABELA DROP COLUMN COLUNA;",
         "TABELA",
         0},
        // DROP and CONSTRAINT anywhere: step for foreign keys, no reorganisation.
        {"ALTER TABLE TABELA_CONSTRAINT DROP COLUMN C;",
         {},
         "ALTER TABLE TABELA_CONSTRAINT DROP COLUMN C;",
         "",
         1},
        // The name is renamed where it stands, not inside a table name that holds it.
        {"ALTER TABLE TABELA_OUTRA_TABELA_FK_LOG DROP CONSTRAINT TABELA_OUTRA_TABELA_FK;",
         {},
         "ALTER TABLE TABELA_OUTRA_TABELA_FK_LOG DROP CONSTRAINT ABELAOUTRATABELAFK;",
         "",
         1},
        // Two steps fire on one statement, each counting once.
        {"ALTER TABLE TABELA DROP CONSTRAINT TABELA_UNIQUE_DESCRICAO_UK;",
         {},
         "ALTER TABLE TABELA DROP CONSTRAINT AUNIQUEDESCRICAOUK;",
         "",
         2},
        // Empty index name: nothing replaced, still counted.
        {"CREATE INDEX  ON TABELA (C);", {}, "CREATE INDEX  ON TABELA (C);", "", 1},
    };
    for (const Case& c : cases) {
        Translator tr(2);
        // Each taken name is a (table, name) pair, so it is taken only in TABELA.
        for (const QString& name : c.taken) tr.catalog.takenCheckNames.insert({"TABELA", name});
        const auto out = tr.run(c.text);
        EXPECT_EQ(out.text, QString(c.expected)) << c.text;
        EXPECT_EQ(out.tableToReorganise, QString(c.reorg)) << c.text;
        EXPECT_EQ(out.db2Renames, c.counted) << c.text;
    }
}

// TABELA_COLUNA_CK has 16 characters, so it is not shortened; taken in the table
// TABELA_COLUNA_CK_LOG, it becomes its first 15 characters plus 1, and the table name that
// contains it is left as it is.
TEST(Db2Rules, CheckIsRenamedWhereItStandsNotInTheTableName) {
    Translator tr(2);
    tr.catalog.takenCheckNames.insert({"TABELA_COLUNA_CK_LOG", "TABELA_COLUNA_CK"});
    EXPECT_EQ(
        tr.text(
            "ALTER TABLE TABELA_COLUNA_CK_LOG ADD CONSTRAINT TABELA_COLUNA_CK CHECK (A IN (1));"),
        "ALTER TABLE TABELA_COLUNA_CK_LOG ADD CONSTRAINT TABELA_COLUNA_C1 CHECK (A IN (1));");
}

// Names of up to 18 characters are kept as they are, and longer ones lose their underscores and
// then keep their last 18. So TABELA_COLUNA_DESCRICAO_I, 22 characters without underscores, loses
// TABE, and 19 underscores leave nothing.
TEST(Db2Rules, ShortenName) {
    const std::pair<const char*, const char*> cases[] = {
        {"TABELA_PK", "TABELA_PK"},
        {"EXACTLY_EIGHTEEN_1", "EXACTLY_EIGHTEEN_1"},
        {"NINETEEN_CHARACTERS", "NINETEENCHARACTERS"},
        {"TABELA_COLUNA_DESCRICAO_I", "LACOLUNADESCRICAOI"},
        {"___________________", ""},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(dialect::shortenName(name), QString(expected)) << name;
}

// With every name taken, the probing gives up after 999 questions and uses the last candidate: the
// first 15 characters of ABCDEFGHIJKLMNOPCK plus 999, which fills the 18 exactly.
TEST(Db2Rules, ProbingStopsAtTheThousandthCandidate) {
    Translator tr(2);
    tr.catalog.everyCheckNameTaken = true;
    const auto out = tr.run("ALTER TABLE TABELA ADD CONSTRAINT ABCDEFGHIJKLMNOP_CK CHECK (A > 0);");
    EXPECT_EQ(tr.asked().size(), 999);
    EXPECT_TRUE(out.text.startsWith("ALTER TABLE TABELA ADD CONSTRAINT ABCDEFGHIJKLMNO999 CHECK"))
        << out.text.toStdString();
}

// A failing probe raises Error and stops the probing after the first question, the one about the
// shortened name itself.
TEST(Db2Rules, FailingProbeRaises) {
    Translator tr(2);
    tr.catalog.failure = "SQL0551N";
    EXPECT_THROW(tr.run(kCheck), Error);
    EXPECT_EQ(tr.asked(), QStringList{"checkNameTaken(TABELA, ACOLUNADESCRICAOCK)"});
}
