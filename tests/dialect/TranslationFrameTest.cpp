/*
 * Exercises the translation frame shared by all kinds. On kinds other than 1, NUMBER and VARCHAR2
 * become NUMERIC and VARCHAR before any narrowing, and sequence options are dropped; kind 1
 * applies its own TIMESTAMP, RAW and tablespace rules. The per-statement result is pinned too:
 * failuresSilenced, tableToReorganise, db2Renames and nullabilityChange never carry from one run
 * to the next on the same Translator. Most of the file checks that single-quoted literals are
 * shielded from every rule, yet restored both in the output and in names sent to the catalog, even
 * when many repeat.
 */
#include <gtest/gtest.h>

#include "TranslationHarness.h"

using namespace qv;
using qv::test::Translator;

namespace {

struct Case {
    int kind;
    bool brovik;
    const char* comando;
    const char* expected;
};

// NOCYCLE and NOORDER vanish but leave blanks before the semicolon, which the expected text keeps.
const char* const kSequence =
    "CREATE SEQUENCE SEQ_TABELA START WITH 1 INCREMENT BY 1 NOCYCLE NOORDER;";

}  // namespace

TEST(TranslationFrame, CommonAndOracleRules) {
    // Kind 1 keeps NUMBER, while kind 2 turns NUMBER(6,0) into INTEGER because the renamed NUMERIC
    // is then narrowed. On kind 0 a CREATE also upper-cases varchar2 and Number and loses its
    // semicolon.
    const Case cases[] = {
        {0, false, "ALTER TABLE TABELA ADD COLUNA NUMBER(6,0);",
         "ALTER TABLE TABELA ADD COLUNA NUMERIC(6,0);"},
        {3, false, "ALTER TABLE TABELA ADD COLUNA NUMBER(6,0);",
         "ALTER TABLE TABELA ADD COLUNA NUMERIC(6,0);"},
        {2, false, "ALTER TABLE TABELA ADD COLUNA NUMBER(6,0);",
         "ALTER TABLE TABELA ADD COLUNA INTEGER;"},
        {1, false, "ALTER TABLE TABELA ADD COLUNA NUMBER(6,0)",
         "ALTER TABLE TABELA ADD COLUNA NUMBER(6,0)"},
        // NUMBER_ names survive the NUMBER rule; the type is NUMERIC when narrowing starts.
        {3, false, "ALTER TABLE TABELA ADD NUMBER_SERIE NUMBER(4);",
         "ALTER TABLE TABELA ADD NUMBER_SERIE NUMERIC(4);"},
        {0, false, "ALTER TABLE TABELA ADD NUMBER_SERIE NUMBER(4);",
         "ALTER TABLE TABELA ADD NUMBER_SERIE SMALLINT;"},
        {2, false, "ALTER TABLE TABELA ADD NUMBER_SERIE NUMBER(4);",
         "ALTER TABLE TABELA ADD NUMBER_SERIE SMALLINT;"},
        {0, false, "CREATE TABLE T (A varchar2(10), B Number(12,2));",
         "CREATE TABLE T (A VARCHAR(10), B NUMERIC(12,2))"},
        {0, false, kSequence, "CREATE SEQUENCE SEQ_TABELA START WITH 1 INCREMENT BY 1    ;"},
        {2, false, kSequence, "CREATE SEQUENCE SEQ_TABELA START WITH 1 INCREMENT BY 1    ;"},
        {1, true, "CREATE INDEX TABELA_COLUNA_I ON TABELA (COLUNA)",
         "CREATE INDEX TABELA_COLUNA_I ON TABELA (COLUNA) TABLESPACE BROVIKINDICES"},
        {1, false, "CREATE INDEX TABELA_COLUNA_I ON TABELA (COLUNA)",
         "CREATE INDEX TABELA_COLUNA_I ON TABELA (COLUNA)"},
        {1, false, "ALTER TABLE TABELA ADD COLUNA TIMESTAMP", "ALTER TABLE TABELA ADD COLUNA DATE"},
        {1, false, "ALTER TABLE TABELA ADD COLUNA RAW(10)",
         "ALTER TABLE TABELA ADD COLUNA NUMBER(10)"},
        // Kinds outside 0 to 3 take the Oracle rules, but only Oracle gets the tablespace.
        {7, true, "CREATE INDEX I ON T (C) TIMESTAMP", "CREATE INDEX I ON T (C) DATE"},
        // CHECK_DEFAULT is an ordinary statement outside SQL Server.
        {1, false, "ALTER TABLE T ADD CHECK_DEFAULT TIMESTAMP",
         "ALTER TABLE T ADD CHECK_DEFAULT DATE"},
        {2, false, "ALTER TABLE T ADD CHECK_DEFAULT VARCHAR2(1);",
         "ALTER TABLE T ADD CHECK_DEFAULT VARCHAR(1);"},
    };
    for (const Case& c : cases) {
        Translator tr(c.kind, c.brovik);
        EXPECT_EQ(tr.text(c.comando), QString(c.expected))
            << "kind " << c.kind << ": " << c.comando;
        // No frame rule consults the catalog.
        EXPECT_TRUE(tr.asked().isEmpty()) << c.comando;
    }
}

TEST(TranslationFrame, SequenceSilencesErrorsOnSqlServerOnly) {
    for (int kind : {0, 2, 3}) {
        Translator tr(kind);
        // Only kind 3 turns on failuresSilenced for a sequence.
        EXPECT_EQ(tr.run(kSequence).failuresSilenced, kind == 3) << kind;
    }
}

TEST(TranslationFrame, TableNamedWithConstraintIsNotReorganised) {
    Translator tr(2);
    const auto out = tr.run("ALTER TABLE TABELA_CONSTRAINTS ADD COLUNA VARCHAR2(10);");
    EXPECT_EQ(out.text, "ALTER TABLE TABELA_CONSTRAINTS ADD COLUNA VARCHAR(10);");
    // An ordinary ADD on kind 2 reports its table, as TABELA below shows; this name containing
    // CONSTRAINT reports none.
    EXPECT_EQ(out.tableToReorganise, "");
}

// Each run starts from empty outputs, so a second statement on the same Translator must not
// inherit the first one's change, table, rename count or silencing.
TEST(TranslationFrame, NothingCarriesOverToTheNextStatement) {
    Translator fb(0);
    ASSERT_TRUE(fb.run("ALTER TABLE TABELA MODIFY COLUNA NOT NULL;").nullabilityChange);
    const auto out = fb.run("CREATE TABLE X (Y VARCHAR(1));");
    EXPECT_FALSE(out.nullabilityChange);
    EXPECT_FALSE(out.skipExecution);

    Translator db2(2);
    ASSERT_EQ(db2.run("ALTER TABLE TABELA ADD C INTEGER;").tableToReorganise, "TABELA");
    EXPECT_EQ(db2.run("CREATE TABLE X (Y INTEGER);").tableToReorganise, "");
    ASSERT_EQ(db2.run("CREATE INDEX TABELA_COLUNA_DESCRICAO_I ON TABELA (C);").db2Renames, 1);
    EXPECT_EQ(db2.run("CREATE TABLE X (Y INTEGER);").db2Renames, 0);

    Translator sqlServer(3);
    ASSERT_TRUE(sqlServer.run(kSequence).failuresSilenced);
    EXPECT_FALSE(sqlServer.run("CREATE TABLE X (Y INTEGER);").failuresSilenced);
}

TEST(TranslationFrame, CheckConstraintIsThePseudoCommandEvenOnOracle) {
    Translator tr(1);
    // On kind 1 the pseudo-command still wins; with nothing in the catalog it yields empty text
    // and a skipped run.
    const auto out = tr.run("DROP CHECK_CONSTRAINT TIMESTAMP_COL TABELA");
    EXPECT_TRUE(out.skipExecution);
    EXPECT_EQ(out.text, "");
    // The column as written: no Oracle rule touched TIMESTAMP.
    EXPECT_EQ(tr.asked(), QStringList{"checkConstraintOn(TABELA, TIMESTAMP_COL)"});
}

// No rule is triggered by, or changes, text inside a single-quoted literal.
TEST(TranslationFrame, QuotedLiteralsAreShieldedOnEveryKind) {
    // Doubled quotes stay inside one literal. An unterminated quote is no literal, so the NUMBER
    // after it becomes NUMERIC. TO_DATE written inside a literal is only text and is kept.
    const Case cases[] = {
        {0, false, "INSERT INTO T (A, B) VALUES ('DROP COLUMN CLOB', ' NUMBER MODIFY');",
         "INSERT INTO T (A, B) VALUES ('DROP COLUMN CLOB', ' NUMBER MODIFY');"},
        {0, false, "INSERT INTO T (A) VALUES ('DROP CHECK_CONSTRAINT A B');",
         "INSERT INTO T (A) VALUES ('DROP CHECK_CONSTRAINT A B');"},
        {0, false, "ALTER TABLE T ADD C VARCHAR2(10) DEFAULT 'VARCHAR2 NUMBER';",
         "ALTER TABLE T ADD C VARCHAR(10) DEFAULT 'VARCHAR2 NUMBER';"},
        {1, false, "UPDATE T SET A = 'TIMESTAMP' WHERE B = ' RAW'",
         "UPDATE T SET A = 'TIMESTAMP' WHERE B = ' RAW'"},
        {1, true, "INSERT INTO T (A) VALUES ('CREATE INDEX')",
         "INSERT INTO T (A) VALUES ('CREATE INDEX')"},
        {2, false, "INSERT INTO T (A, B) VALUES ('Sem data ', 'MODIFY');",
         "INSERT INTO T (A, B) VALUES ('Sem data ', 'MODIFY');"},
        {2, false,
         "INSERT INTO T (A) VALUES ('ALTER TABLE X ADD CONSTRAINT ABCDEFGHIJKLMNOPQRSTU_CK "
         "CHECK');",
         "INSERT INTO T (A) VALUES ('ALTER TABLE X ADD CONSTRAINT ABCDEFGHIJKLMNOPQRSTU_CK "
         "CHECK');"},
        {3, false, "INSERT INTO T (A) VALUES (' date ');", "INSERT INTO T (A) VALUES (' date ');"},
        {3, false, "INSERT INTO T (A) VALUES ('it''s a NUMBER; MODIFY');",
         "INSERT INTO T (A) VALUES ('it''s a NUMBER; MODIFY');"},
        {3, false, "UPDATE T SET A = 'SEQUENCE NOCYCLE';", "UPDATE T SET A = 'SEQUENCE NOCYCLE';"},
        // SQL Server's TO_DATE rewrites its own literal; other literals stay.
        {3, false, "INSERT INTO T (A, B) VALUES (TO_DATE('01-JAN-2024', 'DD-MON-YYYY'), ' DATE ');",
         "INSERT INTO T (A, B) VALUES ('01-01-2024', ' DATE ');"},
        {3, false, "INSERT INTO T (A, B) VALUES ('TO_DATE(''01-JAN-2024'', ''X'')', 1);",
         "INSERT INTO T (A, B) VALUES ('TO_DATE(''01-JAN-2024'', ''X'')', 1);"},
        // An unterminated quote shields nothing.
        {3, false, "INSERT INTO T (A) VALUES ('X NUMBER;", "INSERT INTO T (A) VALUES ('X NUMERIC;"},
        // Private-use characters in the input come back as they were.
        {3, false, "INSERT INTO T (A) VALUES ('\xEE\x80\x80'), \xEE\x80\x81 NUMBER;",
         "INSERT INTO T (A) VALUES ('\xEE\x80\x80'), \xEE\x80\x81 NUMERIC;"},
    };
    for (const Case& c : cases) {
        Translator tr(c.kind, c.brovik);
        // Decoded explicitly as UTF-8 so the three-byte sequences become single characters on both
        // sides.
        const auto out = tr.run(QString::fromUtf8(c.comando));
        EXPECT_EQ(out.text, QString::fromUtf8(c.expected))
            << "kind " << c.kind << ": " << c.comando;
        // Besides leaving the text alone, a literal must not switch on any flag, count a rename or
        // cause a catalog question.
        EXPECT_FALSE(out.skipExecution) << c.comando;
        EXPECT_FALSE(out.failuresSilenced) << c.comando;
        EXPECT_EQ(out.db2Renames, 0) << c.comando;
        EXPECT_TRUE(tr.asked().isEmpty()) << c.comando;
    }
}

TEST(TranslationFrame, LiteralsInOutputsAndLookUpsAreRestored) {
    Translator tr(0);
    tr.catalog.allowsNull[{"TABELA", "COLUNA"}] = true;
    // The '))' inside the literal does not end the CHECK group: the IS NULL branch is built around
    // the whole IN list, and the literal returns intact.
    EXPECT_EQ(
        tr.text("ALTER TABLE TABELA ADD CONSTRAINT C1 CHECK (COLUNA IN ('S))', 'N'));"),
        "ALTER TABLE TABELA ADD CONSTRAINT C1 CHECK (COLUNA  IS NULL OR COLUNA  IN ('S))', 'N'));");
    // The question carries the plain names, with no literal text in them.
    EXPECT_EQ(tr.asked(), QStringList{"columnAllowsNull(TABELA, COLUNA)"});

    // A name that holds a literal reaches the catalog with it, not with its token.
    Translator quoted(3);
    // The key keeps the quotes, so the lookup only succeeds if the literal was restored before
    // asking.
    quoted.catalog.checkConstraints[{"'T'", "COLUNA"}] = "CK";
    EXPECT_EQ(quoted.text("DROP CHECK_CONSTRAINT COLUNA 'T';"),
              "ALTER TABLE 'T' DROP CONSTRAINT CK");
}

TEST(TranslationFrame, NameCutThroughALiteralLeavesNoTokenBehind) {
    Translator tr(2);
    // The cut name keeps only BCDEFGHIJKLMNOPQR; neither the literal 'x' nor any token for it is
    // left in the output.
    EXPECT_EQ(tr.text("ALTER TABLE T ADD CONSTRAINT A'x'BCDEFGHIJKLMNOPQR CHECK (C > 0);"),
              "ALTER TABLE T ADD CONSTRAINT BCDEFGHIJKLMNOPQR CHECK (C > 0);");
}

TEST(TranslationFrame, ManyLiteralsComeBackInPlace) {
    QString values;
    // Forty literals ' DATE n' with n = i % 25, so i = 25 repeats ' DATE 0'; each copy must return
    // to its own place.
    for (int i = 0; i < 40; ++i)
        values += QStringLiteral("%1' DATE %2'").arg(i ? ", " : "").arg(i % 25);
    const QString insert =
        "INSERT INTO T VALUES (" + values + ", TO_DATE('01-MAR-2024', 'DD-MON-YYYY'));";
    Translator tr(3);
    // Only the closing TO_DATE call is converted, '01-MAR-2024' to '01-03-2024', while all forty
    // literals come back unchanged.
    EXPECT_EQ(tr.text(insert), "INSERT INTO T VALUES (" + values + ", '01-03-2024');");
}
