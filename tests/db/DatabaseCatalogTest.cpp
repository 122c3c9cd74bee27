// The catalog's questions on a scripted server: the query each system receives, and how its
// answer is read from the row that comes back.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <optional>

#include "common/QtPrinters.h"
#include "db/DatabaseCatalog.h"
#include "support/ScriptedBackend.h"

namespace qv::db {
namespace {

// Members are built in declaration order: the factory first, then the session that is handed the
// factory, then the catalog bound to that session. Reordering the fields would hand an unbuilt
// object to the next one. The connection is opened here, so every question can be asked at once.
struct Session {
    explicit Session(DatabaseKind kind) : factory(std::make_shared<ScriptedFactory>()), s(factory) {
        s.kind = kind;
        s.connection.open();
    }
    // This is the scripted server behind the factory. Tests read the queries it executed and
    // install the answers it gives.
    ScriptedServer& server() { return factory->server(); }
    // Every query answers these rows.
    void answerAll(const QStringList& columns, const QList<QVariantList>& rows) {
        // The handler captures columns and rows by value, so it stays valid after the caller's
        // lists are gone. It ignores the query text and its parameters, so every query sent after
        // this point gets the same result set.
        server().handler = [columns, rows](const QString&, const Params&, ResultSet& out) {
            out.columns = columns;
            out.rows = rows;
            return true;
        };
    }

    std::shared_ptr<ScriptedFactory> factory;
    DatabaseSession s;
    DatabaseCatalog catalog{s};
};

using Question = std::function<void(Catalog&)>;

// Each question asks about a fixed table and column and discards the answer. The test that uses
// them checks only the query that reaches the server.
const Question kAllowsNull = [](Catalog& c) { c.columnAllowsNull("TABELA", "COLUNA"); };
const Question kType = [](Catalog& c) { c.columnType("TABELA", "COLUNA"); };
const Question kCheck = [](Catalog& c) { c.checkConstraintOn("TABELA", "COLUNA"); };
const Question kDefault = [](Catalog& c) { c.defaultConstraintOn("TABELA", "COLUNA"); };
const Question kNameTaken = [](Catalog& c) { c.checkNameTaken("TABELA", "TABELA_CK"); };

// The queries as the server receives them (trimmed); empty: the system is not asked.
struct Queries {
    // The system under test decides which catalog query, if any, each question sends.
    DatabaseKind kind;
    QString allowsNull, type, check, defaultConstraint, nameTaken;
};

}  // namespace

// For every system, each of the five questions is asked on a new Session, so executed() holds only
// that question's traffic. A system with an empty entry must send nothing. For example, Firebird
// is never asked for a column type, and only Db2 is asked whether a check name is taken.
TEST(DatabaseCatalog, EachQuestionSendsItsSystemsQuery) {
    const Queries systems[] = {
        {DatabaseKind::Firebird,
         "SELECT RDB$NULL_FLAG NULL_FLAG  FROM RDB$RELATION_FIELDS  WHERE RDB$RELATION_NAME = "
         "'TABELA' AND RDB$FIELD_NAME = 'COLUNA'",
         "",
         "select CC.RDB$CONSTRAINT_NAME CONSTRAINT_NAME FROM RDB$TRIGGERS TN,          "
         "RDB$CHECK_CONSTRAINTS CC,  RDB$RELATION_CONSTRAINTS RC   WHERE RC.RDB$RELATION_NAME = "
         "'TABELA' AND   RC.RDB$CONSTRAINT_TYPE = 'CHECK' AND   RC.RDB$CONSTRAINT_NAME = "
         "CC.RDB$CONSTRAINT_NAME  AND   CC.RDB$TRIGGER_NAME = TN.RDB$TRIGGER_NAME  AND   "
         "TN.RDB$TRIGGER_TYPE = 1  AND   (TN.RDB$TRIGGER_SOURCE LIKE '%(COLUNA %'    OR  "
         "TN.RDB$TRIGGER_SOURCE LIKE '% COLUNA %')",
         "", ""},
        {DatabaseKind::Oracle, "", "",
         "select cc.CONSTRAINT_NAME CONSTRAINT_NAME   from USER_CONS_COLUMNS CC, USER_CONSTRAINTS "
         "C  WHERE CC.CONSTRAINT_NAME = C.CONSTRAINT_NAME  AND   CC.TABLE_NAME = 'TABELA' AND   "
         "CC.COLUMN_NAME = 'COLUNA' AND   C.CONSTRAINT_TYPE = 'C' AND   C.CONSTRAINT_NAME NOT "
         "LIKE 'SYS_%'",
         "", ""},
        {DatabaseKind::Db2, "", "",
         "SELECT NAME CONSTRAINT_NAME FROM SYSIBM.SYSCHECKS       WHERE TBNAME = 'TABELA' AND   "
         "TEXT LIKE 'COLUNA%' AND   TYPE = 'C'",
         "",
         "SELECT NAME CONSTRAINT_NAME FROM SYSIBM.SYSCHECKS       WHERE TBNAME = 'TABELA' AND   "
         "TYPE = 'C' AND   NAME = 'TABELA_CK'"},
        {DatabaseKind::SqlServer,
         "select C.IS_NULLABLE  from SYS.COLUMNS C       inner join SYS.OBJECTS TB on "
         "TB.OBJECT_ID = C.OBJECT_ID  where TB.NAME = 'TABELA' and   C.NAME  = 'COLUNA'",
         "SELECT t.name AS typename,        c.max_length AS length,        c.precision AS prec,  "
         "      c.scale  FROM sys.columns c       INNER JOIN sys.types t ON c.user_type_id = "
         "t.user_type_id       INNER JOIN sys.objects tb ON tb.object_id = c.object_id  WHERE "
         "tb.name = 'TABELA' and   c.name  = 'COLUNA'",
         "SELECT O.NAME CONSTRAINT_NAME FROM SYSOBJECTS O       INNER JOIN SYSCOMMENTS C ON O.ID "
         "= C.ID       INNER JOIN SYS.OBJECTS T ON T.OBJECT_ID = O.PARENT_OBJ  WHERE T.NAME  = "
         "'TABELA' AND   C.TEXT  LIKE '%COLUNA]%' AND   O.XTYPE = 'C'",
         "SELECT O.NAME CONSTRAINT_NAME  FROM SYSOBJECTS O        INNER JOIN SYSCOMMENTS C ON "
         "(O.ID = C.ID)        INNER JOIN SYS.OBJECTS T ON (T.OBJECT_ID = O.PARENT_OBJ)     "
         "INNER JOIN SYS.COLUMNS L ON (L.OBJECT_ID = O.PARENT_OBJ and L.DEFAULT_OBJECT_ID = "
         "C.ID)   WHERE T.NAME  = 'TABELA'  AND   L.NAME  = 'COLUNA'  AND   O.XTYPE = 'D'",
         ""},
    };
    for (const Queries& system : systems) {
        const std::pair<const Question&, const QString&> questions[] = {
            {kAllowsNull, system.allowsNull},
            {kType, system.type},
            {kCheck, system.check},
            {kDefault, system.defaultConstraint},
            {kNameTaken, system.nameTaken}};
        for (const auto& [question, query] : questions) {
            Session session(system.kind);
            question(session.catalog);
            // An empty expected string becomes an empty list, meaning that no query may reach the
            // server at all.
            const QStringList expected = query.isEmpty() ? QStringList{} : QStringList{query};
            // The kind is printed as a number so a failure shows which system sent the unexpected
            // query.
            EXPECT_EQ(session.server().executed(), expected) << int(system.kind);
        }
    }
}

// Firebird reads NULL_FLAG: 1 means not null, while 0 or a null field means the column is
// nullable. SQL Server reads IS_NULLABLE as a boolean. On either system, no row at all means no
// answer.
TEST(DatabaseCatalog, NullabilityReadFromEachSystemsField) {
    struct Case {
        DatabaseKind kind;
        std::optional<QVariant> value;  // the row's field; none: no row
        std::optional<bool> allowsNull;
    };
    const Case cases[] = {
        {DatabaseKind::Firebird, QVariant(1), false},
        {DatabaseKind::Firebird, QVariant(0), true},
        {DatabaseKind::Firebird, QVariant(), true},  // a nullable column has no flag
        {DatabaseKind::Firebird, std::nullopt, std::nullopt},
        {DatabaseKind::SqlServer, QVariant(false), false},
        {DatabaseKind::SqlServer, QVariant(true), true},
        {DatabaseKind::SqlServer, std::nullopt, std::nullopt},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        Session session(c.kind);
        // An empty optional models a catalog with no row for the column, not a row holding a null.
        const QList<QVariantList> rows =
            c.value ? QList<QVariantList>{{*c.value}} : QList<QVariantList>{};
        // The result column is named as each system's query selects it: NULL_FLAG for Firebird and
        // IS_NULLABLE for SQL Server.
        session.answerAll({c.kind == DatabaseKind::Firebird ? "NULL_FLAG" : "IS_NULLABLE"}, rows);
        EXPECT_EQ(session.catalog.columnAllowsNull("TABELA", "COLUNA"), c.allowsNull)
            << "case " << i;
    }
}

TEST(DatabaseCatalog, TypeAndNamesAsTheServerWritesThem) {
    Session sqlServer(DatabaseKind::SqlServer);
    // The numbers 9, 8 and 2 come back as the text fields "9", "8" and "2" of ColumnType, beside
    // the type name "numeric".
    sqlServer.answerAll({"typename", "length", "prec", "scale"}, {{"numeric", 9, 8, 2}});
    EXPECT_EQ(sqlServer.catalog.columnType("TABELA", "COLUNA"),
              (ColumnType{"numeric", "9", "8", "2"}));

    // The first row decides; Firebird's padding stays.
    Session firebird(DatabaseKind::Firebird);
    // Two rows are answered. The catalog takes "INTEG_12   " from the first row with its trailing
    // spaces kept, and ignores "INTEG_13".
    firebird.answerAll({"CONSTRAINT_NAME"}, {{"INTEG_12   "}, {"INTEG_13"}});
    EXPECT_EQ(firebird.catalog.checkConstraintOn("TABELA", "COLUNA"), "INTEG_12   ");
    // The same SQL Server session is reused. answerAll replaces the earlier handler, so the
    // earlier type answer does not leak into this question.
    sqlServer.answerAll({"CONSTRAINT_NAME"}, {{"DF_TABELA_COLUNA"}, {"DF_OUTRO"}});
    EXPECT_EQ(sqlServer.catalog.defaultConstraintOn("TABELA", "COLUNA"), "DF_TABELA_COLUNA");

    Session db2(DatabaseKind::Db2);
    db2.answerAll({"CONSTRAINT_NAME"}, {{"TABELA_CK"}});
    // Any row answered for the name counts as the name being taken.
    EXPECT_TRUE(db2.catalog.checkNameTaken("TABELA", "TABELA_CK"));
}

// The dry run's catalog answers exactly as a database whose catalog has no rows.
TEST(DatabaseCatalog, WithoutRowsItAnswersAsTheEmptyCatalog) {
    // EmptyCatalog is the reference here. Each catalog question on each system must give exactly
    // its answer when the server returns no rows.
    EmptyCatalog empty;
    for (DatabaseKind kind : {DatabaseKind::Firebird, DatabaseKind::Oracle, DatabaseKind::Db2,
                              DatabaseKind::SqlServer}) {
        Session session(kind);
        Catalog& c = session.catalog;
        EXPECT_EQ(c.columnAllowsNull("T", "C"), empty.columnAllowsNull("T", "C")) << int(kind);
        EXPECT_EQ(c.columnType("T", "C"), empty.columnType("T", "C")) << int(kind);
        EXPECT_EQ(c.checkConstraintOn("T", "C"), empty.checkConstraintOn("T", "C")) << int(kind);
        EXPECT_EQ(c.defaultConstraintOn("T", "C"), empty.defaultConstraintOn("T", "C"))
            << int(kind);
        EXPECT_EQ(c.checkNameTaken("T", "N"), empty.checkNameTaken("T", "N")) << int(kind);
    }
}

// No catalog row is left open after its answer, and the statement's data set is not the
// catalog's to close.
TEST(DatabaseCatalog, NoCatalogRowOutlivesItsQuestion) {
    // The session's own statement is opened on an answered SELECT 1 before the catalog is asked
    // anything. This lets the test check afterwards that the catalog leaves that statement alone.
    Session session(DatabaseKind::SqlServer);
    session.server().answer("SELECT 1", {"X"}, {{1}});
    session.s.statement.setCommandText("SELECT 1");
    session.s.statement.open();
    // One row carries the fields of both the type query and the nullability query, so both
    // questions below find their answer in it.
    session.answerAll({"typename", "length", "prec", "scale", "IS_NULLABLE"},
                      {{"int", 4, 10, 0, false}});

    ASSERT_TRUE(session.catalog.columnType("TABELA", "COLUNA"));
    // After each answer the look-up data set must be closed, which shows the catalog ran through
    // lookUp and did not leave it open.
    EXPECT_FALSE(session.s.lookUp.active());
    ASSERT_TRUE(session.catalog.columnAllowsNull("TABELA", "COLUNA"));
    EXPECT_FALSE(session.s.lookUp.active());
    // The statement opened before the questions must still be open after them.
    EXPECT_TRUE(session.s.statement.active());
}

TEST(DatabaseCatalog, FailingQueryRaises) {
    Session session(DatabaseKind::SqlServer);
    // The SQL Server nullability query reads SYS.COLUMNS, so it hits this scripted failure. The
    // catalog must surface that failure as an Error instead of reporting no answer.
    session.server().failContaining("SYS.COLUMNS", "The SELECT permission was denied");
    EXPECT_THROW(session.catalog.columnAllowsNull("TABELA", "COLUNA"), Error);
}

}  // namespace qv::db
