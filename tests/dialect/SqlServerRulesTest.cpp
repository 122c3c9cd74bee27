/*
 * Checks kind 3 rewrites. DATE and TIMESTAMP become DATETIME, BLOB and CLOB become VARBINARY(MAX)
 * and VARCHAR(MAX), RAW(n) becomes an identity NUMERIC(n), upper-case TO_DATE calls become plain
 * literals, and indexes gain a filegroup when the index-space flag is set. MODIFY turns into ALTER
 * COLUMN and must restate what SQL Server would otherwise lose. A type change asks the catalog for
 * nullability, and a nullability change asks for the type. A failing catalog raises Error.
 */
#include <gtest/gtest.h>

#include <optional>

#include "TranslationHarness.h"

using namespace qv;
using qv::test::Translator;

namespace {

// brovik is passed as the Translator's index-space flag; only cases that set it can expect the
// BrovikIndices filegroup.
struct Case {
    const char* text;
    const char* expected;
    bool brovik = false;
};

// Each case seeds at most one answer and names the single question the MODIFY rule must ask.
struct CatalogCase {
    const char* text;
    std::optional<bool> allowsNull;  // the catalog's answers; none: no such column
    std::optional<ColumnType> type;
    const char* question;  // as the catalog was asked
    const char* expected;
};

const char* const kModifyType = "ALTER TABLE TABELA MODIFY COLUNA VARCHAR(25);";
const char* const kModifyNotNull = "ALTER TABLE TABELA MODIFY COLUNA NOT NULL;";
const char* const kModifyNull = "ALTER TABLE TABELA MODIFY COLUNA NULL;";

}  // namespace

TEST(SqlServerRules, TypesLiteralsAndIndexes) {
    // Matching is by whole word, so DATEX stays. TO_DATE is converted only in upper case and with
    // a format argument. With DD-MON-YYYY the month name turns into its number, as '01-JAN-2024'
    // to '01-01-2024', while DD/MM/RRRR keeps the date text. Of two different calls only the first
    // is replaced. An index without a final semicolon gets no filegroup, even with the flag.
    const Case cases[] = {
        {"ALTER TABLE TABELA ADD COLUNA DATE;", "ALTER TABLE TABELA ADD COLUNA DATETIME;"},
        {"CREATE TABLE TABELA (COLUNA1 DATE, COLUNA2 DATE NOT NULL, COLUNA3 DATE);",
         "CREATE TABLE TABELA (COLUNA1 DATETIME, COLUNA2 DATETIME NOT NULL, COLUNA3 DATETIME);"},
        {"ALTER TABLE TABELA ADD COLUNA DATEX;", "ALTER TABLE TABELA ADD COLUNA DATEX;"},
        // Identity only for an upper-case RAW; the type itself in any case.
        {"CREATE TABLE T (A date, B Timestamp, C blob, D Clob, E DATE, F raw(3));",
         "CREATE TABLE T (A DATETIME, B DATETIME, C VARBINARY(MAX), D VARCHAR(MAX), E DATETIME, F "
         "NUMERIC(3));"},
        {"ALTER TABLE TABELA ADD COLUNA TIMESTAMP;", "ALTER TABLE TABELA ADD COLUNA DATETIME;"},
        {"ALTER TABLE TABELA ADD COLUNA BLOB;", "ALTER TABLE TABELA ADD COLUNA VARBINARY(MAX);"},
        {"ALTER TABLE TABELA ADD COLUNA CLOB;", "ALTER TABLE TABELA ADD COLUNA VARCHAR(MAX);"},
        {"CREATE TABLE TABELA (ID RAW(10) NOT NULL, COLUNA VARCHAR(10));",
         "CREATE TABLE TABELA (ID NUMERIC(10) IDENTITY(1,1)  NOT NULL, COLUNA VARCHAR(10));"},
        {"INSERT INTO TABELA (COLUNA) VALUES (TO_DATE('01-JAN-2024', 'DD-MON-YYYY'));",
         "INSERT INTO TABELA (COLUNA) VALUES ('01-01-2024');"},
        {"INSERT INTO TABELA (COLUNA) VALUES (TO_DATE('03/02/2025', 'DD/MM/RRRR'));",
         "INSERT INTO TABELA (COLUNA) VALUES ('03/02/2025');"},
        {"INSERT INTO TABELA (COLUNA1, COLUNA2) VALUES (TO_DATE('01-JAN-2024', 'DD-MON-YYYY'), "
         "TO_DATE('01-FEB-2024', 'DD-MON-YYYY'));",
         "INSERT INTO TABELA (COLUNA1, COLUNA2) VALUES ('01-01-2024', TO_DATE('01-FEB-2024', "
         "'DD-MON-YYYY'));"},
        // An identical copy of the first call goes with it.
        {"INSERT INTO T (A, B) VALUES (TO_DATE('31-dec-2024', 'DD-MON-YYYY'), "
         "TO_DATE('31-dec-2024', "
         "'DD-MON-YYYY'));",
         "INSERT INTO T (A, B) VALUES ('31-12-2024', '31-12-2024');"},
        {"INSERT INTO TABELA (COLUNA) VALUES (to_date('01-JAN-2024', 'DD-MON-YYYY'));",
         "INSERT INTO TABELA (COLUNA) VALUES (to_date('01-JAN-2024', 'DD-MON-YYYY'));"},
        // Without a format argument the call is kept whole, not cut away.
        {"INSERT INTO TABELA (COLUNA) VALUES (TO_DATE('01-JAN-2024'));",
         "INSERT INTO TABELA (COLUNA) VALUES (TO_DATE('01-JAN-2024'));"},
        {"CREATE INDEX TABELA_COLUNA_I ON TABELA (COLUNA);",
         "CREATE INDEX TABELA_COLUNA_I ON TABELA (COLUNA) ON BrovikIndices;", true},
        {"CREATE INDEX TABELA_COLUNA_I ON TABELA (COLUNA);",
         "CREATE INDEX TABELA_COLUNA_I ON TABELA (COLUNA);"},
        {"CREATE INDEX TABELA_COLUNA_I ON TABELA (COLUNA)",
         "CREATE INDEX TABELA_COLUNA_I ON TABELA (COLUNA)", true},
    };
    for (const Case& c : cases) {
        Translator tr(3, c.brovik);
        EXPECT_EQ(tr.text(c.text), QString(c.expected)) << c.text;
        // None of these rules needs the catalog.
        EXPECT_TRUE(tr.asked().isEmpty()) << c.text;
    }
}

TEST(SqlServerRules, ModifyRestatesNullabilityOrType) {
    const char* const nullability = "columnAllowsNull(TABELA, COLUNA)";
    const char* const type = "columnType(TABELA, COLUNA)";
    // A type change appends lower-case not null only for a false answer. A nullability change
    // restates the type: varchar and char use the second value as length, and numeric uses the
    // third and fourth, so ("9", "8", "2") gives NUMERIC(8,2). int keeps its spelling and gets no
    // size, and an unknown type leaves only NULL.
    const CatalogCase cases[] = {
        {kModifyType,
         false,
         {},
         nullability,
         "ALTER TABLE TABELA ALTER COLUMN COLUNA VARCHAR(25) not null;"},
        {kModifyType, true, {}, nullability, "ALTER TABLE TABELA ALTER COLUMN COLUNA VARCHAR(25);"},
        {kModifyType, {}, {}, nullability, "ALTER TABLE TABELA ALTER COLUMN COLUNA VARCHAR(25);"},
        {kModifyNotNull,
         {},
         ColumnType{"varchar", "20", "0", "0"},
         type,
         "ALTER TABLE TABELA ALTER COLUMN COLUNA VARCHAR(20) NOT NULL;"},
        {kModifyNotNull,
         {},
         ColumnType{"char", "3", "0", "0"},
         type,
         "ALTER TABLE TABELA ALTER COLUMN COLUNA CHAR(3) NOT NULL;"},
        {kModifyNotNull,
         {},
         ColumnType{"numeric", "9", "8", "2"},
         type,
         "ALTER TABLE TABELA ALTER COLUMN COLUNA NUMERIC(8,2) NOT NULL;"},
        {kModifyNull,
         {},
         ColumnType{"int", "4", "10", "0"},
         type,
         "ALTER TABLE TABELA ALTER COLUMN COLUNA int NULL;"},
        {kModifyNull, {}, {}, type, "ALTER TABLE TABELA ALTER COLUMN COLUNA NULL;"},
    };
    for (const CatalogCase& c : cases) {
        Translator tr(3);
        // Only the answers a case gives are stored; the rest read as nothing found.
        if (c.allowsNull) tr.catalog.allowsNull[{"TABELA", "COLUNA"}] = *c.allowsNull;
        if (c.type) tr.catalog.types[{"TABELA", "COLUNA"}] = *c.type;
        const auto out = tr.run(c.text);
        EXPECT_EQ(out.text, QString(c.expected)) << c.text;
        // Exactly one question per case: the rule asks only for what the statement lacks.
        EXPECT_EQ(tr.asked(), QStringList{c.question}) << c.text;
    }
}

TEST(SqlServerRules, TypeGoesBesideTheColumnNotTheTableOfTheSameName) {
    Translator tr(3);
    // Table and column share the name STATUS, so the type must land after the second STATUS, the
    // column.
    tr.catalog.types[{"STATUS", "STATUS"}] = {"char", "1", "0", "0"};
    EXPECT_EQ(tr.text("ALTER TABLE STATUS MODIFY STATUS NOT NULL;"),
              "ALTER TABLE STATUS ALTER COLUMN STATUS CHAR(1) NOT NULL;");
}

TEST(SqlServerRules, FailingLookUpRaises) {
    Translator tr(3);
    tr.catalog.failure = "The SELECT permission was denied";
    // The catalog failure surfaces as Error instead of a rewrite made without the nullability
    // answer.
    EXPECT_THROW(tr.run(kModifyType), Error);
}
