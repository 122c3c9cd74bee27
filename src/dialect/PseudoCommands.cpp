#include "dialect/PseudoCommands.h"

#include "core/Text.h"

namespace qv::dialect {

namespace {

// Column (ending with its blank) and table named after the pseudo-command's keyword.
void parseColumnAndTable(Translation& t, const QString& statement, const QString& keyword) {
    const QString rest = replaceFirst(statement, keyword, QString());
    t.column = extract(rest, 1, pos(rest, QStringLiteral(" ")));
    t.table = replaceFirst(replaceFirst(rest, t.column, QString()), QStringLiteral(";"), QString());
}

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
        default:  // Oracle, and any kind the dispatch sends to the Oracle rules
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

QString defaultQuery(const QString& T, const QString& C) {
    return QStringLiteral(
               " SELECT O.NAME CONSTRAINT_NAME  FROM SYSOBJECTS O        INNER JOIN SYSCOMMENTS C "
               "ON "
               "(O.ID = C.ID)        INNER JOIN SYS.OBJECTS T ON (T.OBJECT_ID = O.PARENT_OBJ)     "
               "INNER JOIN SYS.COLUMNS L ON (L.OBJECT_ID = O.PARENT_OBJ and L.DEFAULT_OBJECT_ID = "
               "C.ID)   WHERE T.NAME  = '") +
           T + QStringLiteral("'") + QStringLiteral("  AND   L.NAME  = '") + C +
           QStringLiteral("'") + QStringLiteral("  AND   O.XTYPE = 'D'");
}

// The first row found decides; no row means there is nothing to drop.
QString dropFoundConstraint(Translation& t, const QString& query, const QString& dropWords) {
    if (!lookUp(t, query)) {
        t.result.skipExecution = true;
        return {};
    }
    return QStringLiteral("ALTER TABLE ") + t.table + dropWords +
           t.catalog.field(QStringLiteral("CONSTRAINT_NAME")).asString();
}

}  // namespace

QString dropCheckConstraintByColumn(Translation& t, const QString& statement) {
    parseColumnAndTable(t, statement, QStringLiteral("DROP CHECK_CONSTRAINT "));
    const QString query = checkConstraintQuery(t.kind(), trim(t.table), trim(t.column));
    const QString dropWords = t.kind() == DatabaseKind::Db2 ? QStringLiteral(" DROP CHECK ")
                                                            : QStringLiteral(" DROP CONSTRAINT ");
    return dropFoundConstraint(t, query, dropWords);
}

QString dropDefaultByColumn(Translation& t, const QString& statement) {
    parseColumnAndTable(t, statement, QStringLiteral("DROP CHECK_DEFAULT "));
    return dropFoundConstraint(t, defaultQuery(trim(t.table), trim(t.column)),
                               QStringLiteral(" DROP CONSTRAINT "));
}

}  // namespace qv::dialect
