/*
 * Covers the DROP CHECK_CONSTRAINT and DROP CHECK_DEFAULT pseudo-commands, which name a column and
 * then a table. Each is turned into a real ALTER TABLE ... DROP once the catalog supplies the
 * constraint's name. Every case asks exactly one question. A missing answer yields empty text and
 * a skipped execution, and a catalog failure raises Error after the question was logged.
 */
#include <gtest/gtest.h>

#include <optional>

#include "TranslationHarness.h"

using namespace qv;
using qv::test::Translator;

namespace {

struct Case {
    int kind;
    const char* comando;
    const char* question;          // as the catalog was asked
    std::optional<QString> found;  // the constraint's name; none: no constraint
    const char* expected;
};

}  // namespace

TEST(PseudoCommands, DropByColumnAsksForTheName) {
    // Kind 2 drops with DROP CHECK while the other kinds use DROP CONSTRAINT; the name is copied
    // exactly as the catalog gave it, padding blanks included.
    const Case cases[] = {
        {3, "DROP CHECK_CONSTRAINT COLUNA TABELA;", "checkConstraintOn(TABELA, COLUNA)",
         "TABELA_COLUNA_CK", "ALTER TABLE TABELA DROP CONSTRAINT TABELA_COLUNA_CK"},
        {2, "DROP CHECK_CONSTRAINT COLUNA TABELA;", "checkConstraintOn(TABELA, COLUNA)",
         "TABELA_COLUNA_CK", "ALTER TABLE TABELA DROP CHECK TABELA_COLUNA_CK"},
        {1, "DROP CHECK_CONSTRAINT STATUS SCA_KAFKA", "checkConstraintOn(SCA_KAFKA, STATUS)",
         "SCA_KAFKA_STATUS_CK", "ALTER TABLE SCA_KAFKA DROP CONSTRAINT SCA_KAFKA_STATUS_CK"},
        // Firebird pads names to the column's width; the runner trims the statement it sends.
        {0, "DROP CHECK_CONSTRAINT COLUNA TABELA;", "checkConstraintOn(TABELA, COLUNA)",
         "INTEG_12   ", "ALTER TABLE TABELA DROP CONSTRAINT INTEG_12   "},
        {3, "DROP CHECK_DEFAULT COLUNA TABELA;", "defaultConstraintOn(TABELA, COLUNA)",
         "DF_TABELA_COLUNA", "ALTER TABLE TABELA DROP CONSTRAINT DF_TABELA_COLUNA"},
        {1, "DROP CHECK_CONSTRAINT COLUNA TABELA", "checkConstraintOn(TABELA, COLUNA)", {}, ""},
        {0, "DROP CHECK_CONSTRAINT COLUNA TABELA;", "checkConstraintOn(TABELA, COLUNA)", {}, ""},
        {3, "DROP CHECK_DEFAULT COLUNA TABELA;", "defaultConstraintOn(TABELA, COLUNA)", {}, ""},
    };
    for (const Case& c : cases) {
        Translator tr(c.kind);
        // Both kinds of constraint answer: the question asked decides which is dropped.
        if (c.found) {
            tr.catalog.checkConstraints[{"TABELA", "COLUNA"}] = *c.found;
            tr.catalog.checkConstraints[{"SCA_KAFKA", "STATUS"}] = *c.found;
            tr.catalog.defaultConstraints[{"TABELA", "COLUNA"}] = *c.found;
        }
        const auto out = tr.run(c.comando);
        EXPECT_EQ(out.text, QString(c.expected)) << c.comando;
        // Execution is skipped exactly when the catalog has no name to give.
        EXPECT_EQ(out.skipExecution, !c.found) << c.comando;
        EXPECT_EQ(tr.asked(), QStringList{c.question}) << c.comando;
    }
}

TEST(PseudoCommands, ColumnAndTableAreParsedAndNoOtherRuleRuns) {
    Translator tr(3);
    tr.catalog.checkConstraints[{"TABELA", "COLUNA"}] = "CK";
    const auto out = tr.run("DROP CHECK_CONSTRAINT COLUNA TABELA;");
    EXPECT_EQ(out.text, "ALTER TABLE TABELA DROP CONSTRAINT CK");
    // Only the pseudo-command ran, so failuresSilenced stays off.
    EXPECT_FALSE(out.failuresSilenced);

    // Anywhere in the statement: without the prefix the first word becomes the column.
    Translator other(2);
    const auto odd = other.run("ALTER TABLE X DROP CHECK_CONSTRAINT;");
    // Everything after the first word up to the semicolon, CHECK_CONSTRAINT included, is taken as
    // the table.
    EXPECT_EQ(other.asked(),
              QStringList{"checkConstraintOn(TABLE X DROP CHECK_CONSTRAINT, ALTER)"});
    // The empty catalog finds nothing, so the odd statement is skipped rather than sent.
    EXPECT_TRUE(odd.skipExecution);
}

TEST(PseudoCommands, FailingLookUpRaisesAfterAskingForTheParsedNames) {
    Translator tr(1);
    tr.catalog.failure = "ORA-00942: table or view does not exist";
    EXPECT_THROW(tr.run("DROP CHECK_CONSTRAINT COLUNA TABELA"), Error);
    // The parsed table and column reached the catalog before the failure was thrown.
    EXPECT_EQ(tr.asked(), QStringList{"checkConstraintOn(TABELA, COLUNA)"});
}
