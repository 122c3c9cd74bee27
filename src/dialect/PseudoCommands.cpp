#include "dialect/PseudoCommands.h"

#include "core/Text.h"

namespace qv::dialect {

namespace {

// Column (ending with its blank) and table named after the pseudo-command's keyword.
void parseColumnAndTable(Translation& t, const QString& comando, const QString& keyword) {
    const QString rest = replaceFirst(comando, keyword, QString());
    t.Coluna = extract(rest, 1, pos(rest, QStringLiteral(" ")));
    t.Tabela =
        replaceFirst(replaceFirst(rest, t.Coluna, QString()), QStringLiteral(";"), QString());
}

QString checkConstraintQuery(int kind, const QString& T, const QString& C) {
    switch (kind) {
        case bdInterbase:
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
        case bdDB2:
            return QStringLiteral(
                       " SELECT NAME CONSTRAINT_NAME FROM SYSIBM.SYSCHECKS       WHERE TBNAME = "
                       "'") +
                   T + QStringLiteral("'") + QStringLiteral(" AND   TEXT LIKE '") + C +
                   QStringLiteral("%'") + QStringLiteral(" AND   TYPE = 'C' ");
        case bdSQLServer:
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
void dropFoundConstraint(Translation& t, const QString& query, const QString& dropWords,
                         QString& ComandoTraduzido) {
    if (openLookUp(t, query)) {
        ComandoTraduzido = QStringLiteral("ALTER TABLE ") + t.Tabela + dropWords +
                           t.frm.SQL2.fieldByName(QStringLiteral("CONSTRAINT_NAME")).asString();
    } else {
        t.NaoExecuta = true;
        ComandoTraduzido.clear();
    }
}

}  // namespace

void dropCheckConstraintByColumn(Translation& t, const QString& comando,
                                 QString& ComandoTraduzido) {
    parseColumnAndTable(t, comando, QStringLiteral("DROP CHECK_CONSTRAINT "));
    const QString query = checkConstraintQuery(t.kind(), trim(t.Tabela), trim(t.Coluna));
    const QString dropWords =
        t.kind() == bdDB2 ? QStringLiteral(" DROP CHECK ") : QStringLiteral(" DROP CONSTRAINT ");
    dropFoundConstraint(t, query, dropWords, ComandoTraduzido);
}

void dropDefaultByColumn(Translation& t, const QString& comando, QString& ComandoTraduzido) {
    parseColumnAndTable(t, comando, QStringLiteral("DROP CHECK_DEFAULT "));
    dropFoundConstraint(t, defaultQuery(trim(t.Tabela), trim(t.Coluna)),
                        QStringLiteral(" DROP CONSTRAINT "), ComandoTraduzido);
}

}  // namespace qv::dialect
