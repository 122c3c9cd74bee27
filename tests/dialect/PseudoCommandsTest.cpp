#include <gtest/gtest.h>

#include "TranslationHarness.h"
#include "db/sql/Backend.h"

using namespace qv;
using qv::test::Translator;

namespace {

// The catalog queries as the server receives them, for column C and table T.
QString checkQuery(int kind, const QString& T, const QString& C) {
    switch (kind) {
        case 0:
            return " select CC.RDB$CONSTRAINT_NAME CONSTRAINT_NAME FROM RDB$TRIGGERS TN,          "
                   "RDB$CHECK_CONSTRAINTS CC,  RDB$RELATION_CONSTRAINTS RC   WHERE "
                   "RC.RDB$RELATION_NAME = '" +
                   T +
                   "' AND   RC.RDB$CONSTRAINT_TYPE = 'CHECK' AND   RC.RDB$CONSTRAINT_NAME = "
                   "CC.RDB$CONSTRAINT_NAME  AND   CC.RDB$TRIGGER_NAME = TN.RDB$TRIGGER_NAME  AND   "
                   "TN.RDB$TRIGGER_TYPE = 1  AND   (TN.RDB$TRIGGER_SOURCE LIKE '%(" +
                   C + " %'    OR  TN.RDB$TRIGGER_SOURCE LIKE '% " + C + " %')";
        case 1:
            return " select cc.CONSTRAINT_NAME CONSTRAINT_NAME   from USER_CONS_COLUMNS CC, "
                   "USER_CONSTRAINTS C  "
                   "WHERE CC.CONSTRAINT_NAME = C.CONSTRAINT_NAME  AND   CC.TABLE_NAME = '" +
                   T + "' AND   CC.COLUMN_NAME = '" + C +
                   "' AND   C.CONSTRAINT_TYPE = 'C' AND   C.CONSTRAINT_NAME NOT LIKE 'SYS_%'";
        case 2:
            return " SELECT NAME CONSTRAINT_NAME FROM SYSIBM.SYSCHECKS       WHERE TBNAME = '" + T +
                   "' AND   TEXT LIKE '" + C + "%' AND   TYPE = 'C' ";
        default:
            return " SELECT O.NAME CONSTRAINT_NAME FROM SYSOBJECTS O       INNER JOIN SYSCOMMENTS "
                   "C ON O.ID = "
                   "C.ID       INNER JOIN SYS.OBJECTS T ON T.OBJECT_ID = O.PARENT_OBJ  WHERE "
                   "T.NAME  = '" +
                   T + "' AND   C.TEXT  LIKE '%" + C + "]%' AND   O.XTYPE = 'C'";
    }
}

QString defaultQuery(const QString& T, const QString& C) {
    return " SELECT O.NAME CONSTRAINT_NAME  FROM SYSOBJECTS O        INNER JOIN SYSCOMMENTS C ON "
           "(O.ID = "
           "C.ID)        INNER JOIN SYS.OBJECTS T ON (T.OBJECT_ID = O.PARENT_OBJ)     INNER JOIN "
           "SYS.COLUMNS L ON (L.OBJECT_ID = O.PARENT_OBJ and L.DEFAULT_OBJECT_ID = C.ID)   WHERE "
           "T.NAME  = '" +
           T + "'  AND   L.NAME  = '" + C + "'  AND   O.XTYPE = 'D'";
}

struct Case {
    int kind;
    const char* comando;
    QString query;
    QStringList names;  // CONSTRAINT_NAME rows the catalog returns
    const char* expected;
};

}  // namespace

TEST(PseudoCommands, DropByColumnLooksTheNameUp) {
    const Case cases[] = {
        {3,
         "DROP CHECK_CONSTRAINT COLUNA TABELA;",
         checkQuery(3, "TABELA", "COLUNA"),
         {"TABELA_COLUNA_CK"},
         "ALTER TABLE TABELA DROP CONSTRAINT TABELA_COLUNA_CK"},
        {2,
         "DROP CHECK_CONSTRAINT COLUNA TABELA;",
         checkQuery(2, "TABELA", "COLUNA"),
         {"TABELA_COLUNA_CK"},
         "ALTER TABLE TABELA DROP CHECK TABELA_COLUNA_CK"},
        {1,
         "DROP CHECK_CONSTRAINT STATUS SCA_KAFKA",
         checkQuery(1, "SCA_KAFKA", "STATUS"),
         {"SCA_KAFKA_STATUS_CK"},
         "ALTER TABLE SCA_KAFKA DROP CONSTRAINT SCA_KAFKA_STATUS_CK"},
        // Firebird pads names to the column's width; the runner trims the statement it sends.
        {0,
         "DROP CHECK_CONSTRAINT COLUNA TABELA;",
         checkQuery(0, "TABELA", "COLUNA"),
         {"INTEG_12   ", "INTEG_13"},
         "ALTER TABLE TABELA DROP CONSTRAINT INTEG_12   "},
        {3,
         "DROP CHECK_DEFAULT COLUNA TABELA;",
         defaultQuery("TABELA", "COLUNA"),
         {"DF_TABELA_COLUNA"},
         "ALTER TABLE TABELA DROP CONSTRAINT DF_TABELA_COLUNA"},
        // Only a SYS_ constraint: the Oracle query leaves it out, so nothing comes back.
        {1, "DROP CHECK_CONSTRAINT COLUNA TABELA", checkQuery(1, "TABELA", "COLUNA"), {}, ""},
        {0, "DROP CHECK_CONSTRAINT COLUNA TABELA;", checkQuery(0, "TABELA", "COLUNA"), {}, ""},
    };
    for (const Case& c : cases) {
        Translator tr(c.kind);
        QList<QVariantList> rows;
        for (const QString& n : c.names) rows.append({n});
        tr.answer(c.query, {"CONSTRAINT_NAME"}, rows);
        const auto out = tr.run(c.comando);
        EXPECT_EQ(out.text, QString(c.expected)) << c.comando;
        EXPECT_EQ(out.skipExecution, c.names.isEmpty()) << c.comando;
        EXPECT_EQ(tr.sent(), QStringList{trim(c.query)}) << c.comando;
    }
}

TEST(PseudoCommands, ColumnAndTableAreParsedAndNoOtherRuleRuns) {
    Translator tr(3);
    tr.answer(checkQuery(3, "TABELA", "COLUNA"), {"CONSTRAINT_NAME"}, {{"CK"}});
    const auto out = tr.run("DROP CHECK_CONSTRAINT COLUNA TABELA;");
    EXPECT_EQ(out.text, "ALTER TABLE TABELA DROP CONSTRAINT CK");
    EXPECT_FALSE(out.failuresSilenced);

    // Anywhere in the statement: without the prefix the first word becomes the column.
    Translator other(2);
    const auto odd = other.run("ALTER TABLE X DROP CHECK_CONSTRAINT;");
    EXPECT_EQ(other.sent(),
              QStringList{trim(checkQuery(2, "TABLE X DROP CHECK_CONSTRAINT", "ALTER"))});
    EXPECT_TRUE(odd.skipExecution);
}

TEST(PseudoCommands, FailingLookUpRaisesAfterAskingForTheParsedNames) {
    Translator tr(1);
    tr.server().failContaining("USER_CONS_COLUMNS", "ORA-00942: table or view does not exist");
    EXPECT_THROW(tr.run("DROP CHECK_CONSTRAINT COLUNA TABELA"), Error);
    EXPECT_EQ(tr.sent(), QStringList{trim(checkQuery(1, "TABELA", "COLUNA"))});
}
