/*
 * Answers the catalog's questions about a column by building each system's own catalog query from
 * the table and column names, running it on the session's look-up handle through firstRow, and
 * reading the first row it returns. The session's kind picks the query. A question that a system
 * has no query for answers nothing, or false, without reaching the server. Each look-up opens and
 * closes only `lookUp`, so a result pending on `statement` is left as it was.
 */
#include "db/DatabaseCatalog.h"

namespace qv::db {

namespace {

// columnAllowsNull takes a NULL_FLAG of 1 as NOT NULL and any other value as nullable.
QString firebirdNullFlagQuery(const QString& table, const QString& column) {
    return QStringLiteral(
               "SELECT RDB$NULL_FLAG NULL_FLAG  FROM RDB$RELATION_FIELDS  WHERE RDB$RELATION_NAME "
               "= '") +
           table + QStringLiteral("'") + QStringLiteral(" AND RDB$FIELD_NAME = '") + column +
           QStringLiteral("' ");
}

// Finds the column through sys.objects and sys.columns by the table's and the column's names;
// IS_NULLABLE is read as a boolean.
QString sqlServerNullabilityQuery(const QString& table, const QString& column) {
    return QStringLiteral(
               "select C.IS_NULLABLE  from SYS.COLUMNS C       inner join SYS.OBJECTS TB on "
               "TB.OBJECT_ID = C.OBJECT_ID  where TB.NAME = '") +
           table + QStringLiteral("'") + QStringLiteral(" and   C.NAME  = '") + column +
           QStringLiteral("'");
}

// The four aliases are what columnType reads back, each as text, to build its ColumnType.
QString sqlServerTypeQuery(const QString& table, const QString& column) {
    return QStringLiteral(
               "SELECT t.name AS typename,        c.max_length AS length,        c.precision AS "
               "prec,        c.scale  FROM sys.columns c       INNER JOIN sys.types t ON "
               "c.user_type_id = t.user_type_id       INNER JOIN sys.objects tb ON tb.object_id = "
               "c.object_id  WHERE tb.name = '") +
           table + QStringLiteral("'") + QStringLiteral(" and   c.name  = '") + column +
           QStringLiteral("'");
}

// Each system finds a check differently. Firebird matches the source of the check's type-1
// trigger, with the column after "(" or a space and before a space. DB2 matches a check text that
// starts with the column. SQL Server matches comment text with the column just before "]". Oracle
// matches the constraint's column row and skips names starting with SYS_. Example: C = "PRECO"
// matches the Firebird source "CHECK (PRECO > 0)" through '%(PRECO %'.
QString checkConstraintQuery(DatabaseKind kind, const QString& T, const QString& C) {
    switch (kind) {
        case DatabaseKind::Firebird:
            return QStringLiteral(
                       " select CC.RDB$CONSTRAINT_NAME CONSTRAINT_NAME FROM RDB$TRIGGERS TN,       "
                       "   "
                       "RDB$CHECK_CONSTRAINTS CC,  RDB$RELATION_CONSTRAINTS RC   WHERE "
                       "RC.RDB$RELATION_NAME = '") +
                   T + QStringLiteral("'") +
                   QStringLiteral(" AND   RC.RDB$CONSTRAINT_TYPE = 'CHECK'") +
                   QStringLiteral(" AND   RC.RDB$CONSTRAINT_NAME = CC.RDB$CONSTRAINT_NAME ") +
                   QStringLiteral(" AND   CC.RDB$TRIGGER_NAME = TN.RDB$TRIGGER_NAME ") +
                   QStringLiteral(" AND   TN.RDB$TRIGGER_TYPE = 1 ") +
                   QStringLiteral(" AND   (TN.RDB$TRIGGER_SOURCE LIKE '%(") + C +
                   QStringLiteral(" %'") +
                   QStringLiteral("    OR  TN.RDB$TRIGGER_SOURCE LIKE '% ") + C +
                   QStringLiteral(" %')");
        case DatabaseKind::Db2:
            return QStringLiteral(
                       " SELECT NAME CONSTRAINT_NAME FROM SYSIBM.SYSCHECKS       WHERE TBNAME = "
                       "'") +
                   T + QStringLiteral("'") + QStringLiteral(" AND   TEXT LIKE '") + C +
                   QStringLiteral("%'") + QStringLiteral(" AND   TYPE = 'C' ");
        case DatabaseKind::SqlServer:
            return QStringLiteral(
                       " SELECT O.NAME CONSTRAINT_NAME FROM SYSOBJECTS O       INNER JOIN "
                       "SYSCOMMENTS "
                       "C ON O.ID = C.ID       INNER JOIN SYS.OBJECTS T ON T.OBJECT_ID = "
                       "O.PARENT_OBJ  "
                       "WHERE T.NAME  = '") +
                   T + QStringLiteral("'") + QStringLiteral(" AND   C.TEXT  LIKE '%") + C +
                   QStringLiteral("]%'") + QStringLiteral(" AND   O.XTYPE = 'C'");
        default:  // Oracle, and any kind that the translation gives the Oracle rules
            return QStringLiteral(
                       " select cc.CONSTRAINT_NAME CONSTRAINT_NAME   from USER_CONS_COLUMNS CC, "
                       "USER_CONSTRAINTS C  WHERE CC.CONSTRAINT_NAME = C.CONSTRAINT_NAME  AND   "
                       "CC.TABLE_NAME = '") +
                   T + QStringLiteral("'") + QStringLiteral(" AND   CC.COLUMN_NAME = ") +
                   QStringLiteral("'") + C + QStringLiteral("'") +
                   QStringLiteral(" AND   C.CONSTRAINT_TYPE = ") + QStringLiteral("'") +
                   QStringLiteral("C") + QStringLiteral("'") +
                   QStringLiteral(" AND   C.CONSTRAINT_NAME NOT LIKE ") + QStringLiteral("'") +
                   QStringLiteral("SYS_%") + QStringLiteral("'");
    }
}

// The default is tied to its column through sys.columns' DEFAULT_OBJECT_ID and limited to objects
// of xtype 'D'.
QString sqlServerDefaultQuery(const QString& T, const QString& C) {
    return QStringLiteral(
               " SELECT O.NAME CONSTRAINT_NAME  FROM SYSOBJECTS O        INNER JOIN SYSCOMMENTS C "
               "ON "
               "(O.ID = C.ID)        INNER JOIN SYS.OBJECTS T ON (T.OBJECT_ID = O.PARENT_OBJ)     "
               "INNER JOIN SYS.COLUMNS L ON (L.OBJECT_ID = O.PARENT_OBJ and L.DEFAULT_OBJECT_ID = "
               "C.ID)   WHERE T.NAME  = '") +
           T + QStringLiteral("'") + QStringLiteral("  AND   L.NAME  = '") + C +
           QStringLiteral("'") + QStringLiteral("  AND   O.XTYPE = 'D'");
}

// Exact-name match among the table's DB2 checks; checkNameTaken uses it only to learn whether any
// row comes back.
QString db2CheckNameQuery(const QString& table, const QString& name) {
    return QStringLiteral(
               " SELECT NAME CONSTRAINT_NAME FROM SYSIBM.SYSCHECKS       WHERE TBNAME = '") +
           table + QStringLiteral("'") + QStringLiteral(" AND   TYPE = 'C'") +
           QStringLiteral(" AND   NAME = '") + name + QStringLiteral("'");
}

// Runs `query` on the look-up handle and reads its first row with `read`; nothing when it
// returned no row.
template <typename Read>
auto firstRow(DataSet& lookUp, const QString& query, Read read)
    -> std::optional<decltype(read(lookUp))> {
    // Closing first drops whatever result an earlier look-up left on the handle before the new
    // text is set.
    lookUp.close();
    lookUp.setCommandText(query);
    lookUp.open();
    std::optional<decltype(read(lookUp))> answer;
    // Only the first row is read. When several constraints match, the answer is whichever the
    // server lists first.
    if (!lookUp.eof()) answer = read(lookUp);
    // No catalog row outlives its question. SQL Server allows one active result per
    // connection, so a cursor left on a catalog row would block the statement that follows
    // (why the type look-up once closed every data set of the connection, the statement's
    // included); the backends read each result whole, so nothing else holds one.
    lookUp.close();
    return answer;
}

// Shared reader for every query that names its result column CONSTRAINT_NAME: all of
// checkConstraintQuery's branches and the default-constraint query.
QString constraintName(const DataSet& row) {
    return row.fieldByName(QStringLiteral("CONSTRAINT_NAME")).asString();
}

}  // namespace

// Asked only of Firebird and SQL Server; other kinds get nothing. A column with no catalog row
// also gives nothing.
std::optional<bool> DatabaseCatalog::columnAllowsNull(const QString& table, const QString& column) {
    switch (session_.kind) {
        case DatabaseKind::Firebird:
            return firstRow(
                session_.lookUp, firebirdNullFlagQuery(table, column), [](const DataSet& row) {
                    return row.fieldByName(QStringLiteral("NULL_FLAG")).asInteger() != 1;
                });
        case DatabaseKind::SqlServer:
            return firstRow(
                session_.lookUp, sqlServerNullabilityQuery(table, column), [](const DataSet& row) {
                    return row.fieldByName(QStringLiteral("IS_NULLABLE")).value().toBool();
                });
        default:
            return std::nullopt;
    }
}

// SQL Server only. Length, precision and scale come back as text, like the type name.
std::optional<ColumnType> DatabaseCatalog::columnType(const QString& table, const QString& column) {
    if (session_.kind != DatabaseKind::SqlServer) return std::nullopt;
    return firstRow(session_.lookUp, sqlServerTypeQuery(table, column), [](const DataSet& row) {
        const auto text = [&row](const char* name) {
            return row.fieldByName(QString::fromLatin1(name)).asString();
        };
        return ColumnType{text("TYPENAME"), text("LENGTH"), text("PREC"), text("SCALE")};
    });
}

// Runs for every kind, since checkConstraintQuery has a branch for each and its default covers the
// rest.
std::optional<QString> DatabaseCatalog::checkConstraintOn(const QString& table,
                                                          const QString& column) {
    return firstRow(session_.lookUp, checkConstraintQuery(session_.kind, table, column),
                    constraintName);
}

std::optional<QString> DatabaseCatalog::defaultConstraintOn(const QString& table,
                                                            const QString& column) {
    if (session_.kind != DatabaseKind::SqlServer) return std::nullopt;
    return firstRow(session_.lookUp, sqlServerDefaultQuery(table, column), constraintName);
}

// The row's content does not matter; the lambda only marks that a row came back. Kinds other than
// DB2 always report the name as free.
bool DatabaseCatalog::checkNameTaken(const QString& table, const QString& name) {
    if (session_.kind != DatabaseKind::Db2) return false;
    return firstRow(session_.lookUp, db2CheckNameQuery(table, name),
                    [](const DataSet&) { return true; })
        .has_value();
}

}  // namespace qv::db
