/*
 * Pins when NUMERIC columns are narrowed. Kind 0 turns unscaled or scale-0 precisions up to 4 into
 * SMALLINT and leaves the rest, kind 2 also picks INTEGER or DOUBLE for some others, and kinds 1
 * and 3 keep NUMERIC. Statements run through the Translator, except in one test that calls the two
 * narrowing functions directly to show what the scanner keeps. A final test lists malformed types
 * whose precision group cannot be read as numbers and expects Error for each.
 */
#include <gtest/gtest.h>

#include "TranslationHarness.h"
#include "dialect/NumericNarrowing.h"

using namespace qv;
using qv::test::Translator;

namespace {

// kind goes straight to the Translator; expected is left empty where the statement must raise.
struct Case {
    int kind;
    const char* text;
    const char* expected;
};

// Every expected CREATE output lacks the final semicolon, since the scanner keeps nothing after
// the last closing parenthesis.
const char* const kCreate =
    "CREATE TABLE TABELA (COLUNA1 NUMERIC(2,0) NOT NULL, COLUNA2 NUMERIC(6), COLUNA3 NUMERIC(4,2), "
    "COLUNA4 VARCHAR(10));";

}  // namespace

TEST(NumericNarrowing, CreateAndAlterOnFirebirdAndDb2) {
    // Kind 2 splits by size. NUMERIC(8) becomes INTEGER and NUMERIC(7,2) DOUBLE, yet NUMERIC(12,0)
    // inside a CREATE stays while the same type in ALTER ADD becomes DOUBLE. A blank before the
    // group, as in NUMERIC (6,0), leaves a blank before the following semicolon.
    const Case cases[] = {
        {0, kCreate,
         "CREATE TABLE TABELA (COLUNA1 SMALLINT NOT NULL, COLUNA2 NUMERIC(6), COLUNA3 "
         "NUMERIC(4,2), "
         "COLUNA4 VARCHAR(10))"},
        {2, kCreate,
         "CREATE TABLE TABELA (COLUNA1 SMALLINT NOT NULL, COLUNA2 INTEGER, COLUNA3 DOUBLE, COLUNA4 "
         "VARCHAR(10))"},
        {2,
         "CREATE TABLE TABELA (COLUNA1 NUMERIC(12,0), COLUNA2 NUMERIC(12), COLUNA3 NUMERIC (3));",
         "CREATE TABLE TABELA (COLUNA1 NUMERIC(12,0), COLUNA2 NUMERIC(12), COLUNA3 SMALLINT)"},
        {0, "CREATE TABLE TABELA (COLUNA1 NUMERIC(6, 0), COLUNA2 NUMERIC(3));",
         "CREATE TABLE TABELA (COLUNA1 NUMERIC(6, 0), COLUNA2 SMALLINT)"},
        // After a comma the word begins with the comma: not a type.
        {0, "CREATE TABLE TABELA (COLUNA1 CHAR(1),NUMERIC(3));",
         "CREATE TABLE TABELA (COLUNA1 CHAR(1),NUMERIC(3))"},
        {2, "ALTER TABLE TABELA ADD COLUNA NUMERIC(12,0);",
         "ALTER TABLE TABELA ADD COLUNA DOUBLE;"},
        {2, "ALTER TABLE TABELA ADD COLUNA NUMERIC(3,0);",
         "ALTER TABLE TABELA ADD COLUNA SMALLINT;"},
        {2, "ALTER TABLE TABELA ADD COLUNA NUMERIC(8);", "ALTER TABLE TABELA ADD COLUNA INTEGER;"},
        {2, "ALTER TABLE TABELA ADD COLUNA NUMERIC(7,2);", "ALTER TABLE TABELA ADD COLUNA DOUBLE;"},
        {2, "ALTER TABLE TABELA ADD COLUNA NUMERIC (6,0);",
         "ALTER TABLE TABELA ADD COLUNA INTEGER ;"},
        {2, "ALTER TABLE TABELA ADD COLUNA NUMERIC(6,0) DEFAULT 0 NOT NULL;",
         "ALTER TABLE TABELA ADD COLUNA INTEGER DEFAULT 0 NOT NULL;"},
        {2, "ALTER TABLE TABELA ADD COLUNA NUMERIC(10,);",
         "ALTER TABLE TABELA ADD COLUNA NUMERIC(10,);"},
        {0, "ALTER TABLE TABELA ADD COLUNA NUMERIC(4,0);",
         "ALTER TABLE TABELA ADD COLUNA SMALLINT;"},
        {0, "ALTER TABLE TABELA ADD COLUNA NUMERIC(4);", "ALTER TABLE TABELA ADD COLUNA SMALLINT;"},
        {0, "ALTER TABLE TABELA ADD COLUNA NUMERIC(4,2);",
         "ALTER TABLE TABELA ADD COLUNA NUMERIC(4,2);"},
        {0, "ALTER TABLE TABELA ADD COLUNA NUMERIC(6);",
         "ALTER TABLE TABELA ADD COLUNA NUMERIC(6);"},
        {0, "ALTER TABLE TABELA ADD COLUNA NUMERIC(4,);",
         "ALTER TABLE TABELA ADD COLUNA NUMERIC(4,);"},
        // No ")" after the NUMERIC: the column stays, and nothing after it is lost.
        {0, "ALTER TABLE TABELA ADD COLUNA NUMERIC;", "ALTER TABLE TABELA ADD COLUNA NUMERIC;"},
        {2, "ALTER TABLE TABELA ADD COLUNA NUMERIC;", "ALTER TABLE TABELA ADD COLUNA NUMERIC;"},
        {0, "CREATE TABLE TABELA (A NUMERIC(3), B NUMERIC, C CHAR;",
         "CREATE TABLE TABELA (A SMALLINT, B NUMERIC, C CHAR;"},
        {2, "CREATE TABLE TABELA (A NUMERIC;", "CREATE TABLE TABELA (A NUMERIC;"},
        // SQL Server and Oracle keep NUMERIC.
        {3, "ALTER TABLE TABELA ADD COLUNA NUMERIC(4,0);",
         "ALTER TABLE TABELA ADD COLUNA NUMERIC(4,0);"},
        {1, "ALTER TABLE TABELA ADD COLUNA NUMERIC(4,0)",
         "ALTER TABLE TABELA ADD COLUNA NUMERIC(4,0)"},
    };
    for (const Case& c : cases) {
        // A fresh Translator for each case; the message names the kind because several statements
        // repeat across kinds.
        Translator tr(c.kind);
        EXPECT_EQ(tr.text(c.text), QString(c.expected)) << "kind " << c.kind << ": " << c.text;
    }
}

// Called directly, both functions lose the trailing " X" after the final ")", and text with no
// delimiter at all comes back whole.
TEST(NumericNarrowing, ScannerDropsTheTextAfterTheLastDelimiter) {
    EXPECT_EQ(dialect::narrowEveryNumericForFirebird("CREATE TABLE T (A NUMERIC(3)) X"),
              "CREATE TABLE T (A SMALLINT)");
    EXPECT_EQ(dialect::narrowEveryNumericForDb2("CREATE TABLE T (A NUMERIC(5)) X"),
              "CREATE TABLE T (A INTEGER)");
    EXPECT_EQ(dialect::narrowEveryNumericForDb2("NODELIMITER"), "NODELIMITER");
}

TEST(NumericNarrowing, PrecisionThatIsNoNumberRaises) {
    // Each statement reaches a group that is empty, non-numeric or belongs to something else, so
    // no precision can be read; kinds 0 and 2 both raise Error there rather than keep the text.
    const Case cases[] = {
        {0, "CREATE TABLE T (A NUMERIC, B CHAR(1));", ""},  // group reaches into B's
        {2, "CREATE TABLE T (A NUMERIC(X,0));", ""},
        {0, "CREATE TABLE T (A NUMERIC(3,));", ""},  // Firebird reads an empty scale
        {2, "ALTER TABLE T ADD A NUMERIC DEFAULT 0 CHECK (A > 0);", ""},  // reads (A > 0)
        {0, "ALTER TABLE T ADD A NUMERIC(P);", ""},
        {2, "ALTER TABLE T ADD A NUMERIC DEFAULT 1);", ""},  // ")" but no group
    };
    for (const Case& c : cases) {
        Translator tr(c.kind);
        EXPECT_THROW(tr.run(c.text), Error) << c.text;
    }
}
