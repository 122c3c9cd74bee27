/*
 * Builds the text of the two statements that can follow a translated one: a catalog update that
 * sets or clears a column's null flag, and a call that reorganises a table in schema QTV.
 */
#include "dialect/FollowUps.h"

#include "core/Text.h"

namespace qv {

QString nullFlagStatement(const QString& Coluna, const QString& Tabela, bool PermiteNulo) {
    QString text = trim(QStringLiteral(" update RDB$RELATION_FIELDS set "));
    // PermiteNulo true clears the flag with NULL; false sets it to 1.
    text += PermiteNulo ? QStringLiteral("  RDB$NULL_FLAG = NULL")
                        : QStringLiteral("  RDB$NULL_FLAG = 1");
    text += QStringLiteral(" where (RDB$FIELD_NAME = ") + QStringLiteral("'") + trim(Coluna) +
            QStringLiteral("'") + QStringLiteral(")") + QStringLiteral(" and ") +
            QStringLiteral(" (RDB$RELATION_NAME = ") + QStringLiteral("'") + trim(Tabela) +
            QStringLiteral("'") + QStringLiteral(")");
    return text;
}

QString reorganisationStatement(const QString& TabelaReorg) {
    // The name is inserted as given after "QTV.": "CLI" gives CALL ADMIN_CMD('REORG TABLE QTV.CLI
    // ALLOW READ ACCESS').
    return QStringLiteral("CALL ADMIN_CMD('REORG TABLE QTV.") + TabelaReorg +
           QStringLiteral(" ALLOW READ ACCESS')");
}

}  // namespace qv
