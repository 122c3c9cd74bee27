#include <gtest/gtest.h>

#include "TranslationHarness.h"

using namespace qv;
using qv::test::Translator;

namespace {

QString nullabilityQuery(const QString& t, const QString& c) {
    return "select C.IS_NULLABLE  from SYS.COLUMNS C       inner join SYS.OBJECTS TB on "
           "TB.OBJECT_ID = "
           "C.OBJECT_ID  where TB.NAME = '" +
           t + "' and   C.NAME  = '" + c + "'";
}

QString typeQuery(const QString& t, const QString& c) {
    return "SELECT t.name AS typename,        c.max_length AS length,        c.precision AS prec,  "
           "      "
           "c.scale  FROM sys.columns c       INNER JOIN sys.types t ON c.user_type_id = "
           "t.user_type_id       "
           "INNER JOIN sys.objects tb ON tb.object_id = c.object_id  WHERE tb.name = '" +
           t + "' and   c.name  = '" + c + "'";
}

struct Case {
    const char* text;
    const char* expected;
    bool brovik = false;
};

struct CatalogCase {
    const char* text;
    QString query;
    QStringList columns;
    QList<QVariantList> rows;
    const char* expected;
};

const char* const kModifyType = "ALTER TABLE TABELA MODIFY COLUNA VARCHAR(25);";
const char* const kModifyNotNull = "ALTER TABLE TABELA MODIFY COLUNA NOT NULL;";
const char* const kModifyNull = "ALTER TABLE TABELA MODIFY COLUNA NULL;";

}  // namespace

TEST(SqlServerRules, TypesLiteralsAndIndexes) {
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
        EXPECT_TRUE(tr.sent().isEmpty()) << c.text;
    }
}

TEST(SqlServerRules, ModifyRestatesNullabilityOrType) {
    const QStringList typeColumns = {"typename", "length", "prec", "scale"};
    const CatalogCase cases[] = {
        {kModifyType,
         nullabilityQuery("TABELA", "COLUNA"),
         {"IS_NULLABLE"},
         {{false}},
         "ALTER TABLE TABELA ALTER COLUMN COLUNA VARCHAR(25) not null;"},
        {kModifyType,
         nullabilityQuery("TABELA", "COLUNA"),
         {"IS_NULLABLE"},
         {{true}},
         "ALTER TABLE TABELA ALTER COLUMN COLUNA VARCHAR(25);"},
        {kModifyType,
         nullabilityQuery("TABELA", "COLUNA"),
         {"IS_NULLABLE"},
         {},
         "ALTER TABLE TABELA ALTER COLUMN COLUNA VARCHAR(25);"},
        {kModifyNotNull,
         typeQuery("TABELA", "COLUNA"),
         typeColumns,
         {{"varchar", 20, 0, 0}},
         "ALTER TABLE TABELA ALTER COLUMN COLUNA VARCHAR(20) NOT NULL;"},
        {kModifyNotNull,
         typeQuery("TABELA", "COLUNA"),
         typeColumns,
         {{"char", 3, 0, 0}},
         "ALTER TABLE TABELA ALTER COLUMN COLUNA CHAR(3) NOT NULL;"},
        {kModifyNotNull,
         typeQuery("TABELA", "COLUNA"),
         typeColumns,
         {{"numeric", 9, 8, 2}},
         "ALTER TABLE TABELA ALTER COLUMN COLUNA NUMERIC(8,2) NOT NULL;"},
        {kModifyNull,
         typeQuery("TABELA", "COLUNA"),
         typeColumns,
         {{"int", 4, 10, 0}},
         "ALTER TABLE TABELA ALTER COLUMN COLUNA int NULL;"},
        {kModifyNull,
         typeQuery("TABELA", "COLUNA"),
         typeColumns,
         {},
         "ALTER TABLE TABELA ALTER COLUMN COLUNA NULL;"},
    };
    for (const CatalogCase& c : cases) {
        Translator tr(3);
        tr.answer(c.query, c.columns, c.rows);
        const auto out = tr.run(c.text);
        EXPECT_EQ(out.text, QString(c.expected)) << c.text;
        EXPECT_EQ(tr.sent(), QStringList{c.query}) << c.text;
    }
}

TEST(SqlServerRules, TypeGoesBesideTheColumnNotTheTableOfTheSameName) {
    Translator tr(3);
    tr.answer(typeQuery("STATUS", "STATUS"), {"typename", "length", "prec", "scale"},
              {{"char", 1, 0, 0}});
    EXPECT_EQ(tr.text("ALTER TABLE STATUS MODIFY STATUS NOT NULL;"),
              "ALTER TABLE STATUS ALTER COLUMN STATUS CHAR(1) NOT NULL;");
}

TEST(SqlServerRules, TypeLookUpClosesEveryDataSet) {
    Translator tr(3);
    tr.statement.setCommandText("SELECT 1");
    tr.statement.open();
    tr.run(kModifyNull);
    EXPECT_FALSE(tr.statement.active());
    EXPECT_FALSE(tr.lookUps.active());

    Translator kept(3);
    kept.run(kModifyType);
    EXPECT_TRUE(kept.lookUps.active());
}

TEST(SqlServerRules, FailingLookUpRaises) {
    Translator tr(3);
    tr.server().failContaining("SYS.COLUMNS", "The SELECT permission was denied");
    EXPECT_THROW(tr.run(kModifyType), Error);
}
