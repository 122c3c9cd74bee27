/*
 * Turns a prepared, translated statement into a plan. classifyStatement picks the kind, sentText
 * derives what is sent for that kind, and helpers decide ledger recording, Oracle's implicit
 * commits, failure reporting and any follow-up. followUpOf pairs the Firebird catalogue update
 * with its ALTER fallback, and gives DB2 a reorganisation call with no fallback. The SQL builders
 * at the end produce these follow-up texts.
 */
#include "runner/StatementPlan.h"

#include "core/Text.h"

namespace qv {

namespace {

const QString kProcedure = QStringLiteral("{PROCEDURE}");
const QString kExecProcedure = QStringLiteral("{EXEC_PROCEDURE}");
const QString kRoutine = QStringLiteral("EXECUTA_CODIGO_DELPHI=");

// What the server or the hook receives for a statement of `kind`.
QString sentText(StatementKind kind, const QString& statement) {
    // Pause, Reconnect and Withheld send nothing, so their sent text is empty. Plain is sent as it
    // stands, and the other kinds are reduced to a tag-free text or a name.
    switch (kind) {
        case StatementKind::Pause:
        case StatementKind::Reconnect:
        case StatementKind::Withheld:
            return {};
        case StatementKind::ProcedureBlock:
            return procedureBlockText(statement);
        case StatementKind::Routine:
            return routineName(statement);
        case StatementKind::StoredProcCall:
            return storedProcName(statement);
        case StatementKind::Plain:
            break;
    }
    return statement;
}

// Oracle commits before and after these statements whatever the client asks.
bool commitsImplicitlyOnOracle(const QString& statement) {
    static const QStringList kWords = {
        QStringLiteral("ALTER"),     QStringLiteral("ANALYZE"), QStringLiteral("AUDIT"),
        QStringLiteral("COMMENT"),   QStringLiteral("CREATE"),  QStringLiteral("DROP"),
        QStringLiteral("FLASHBACK"), QStringLiteral("GRANT"),   QStringLiteral("NOAUDIT"),
        QStringLiteral("PURGE"),     QStringLiteral("RENAME"),  QStringLiteral("REVOKE"),
        QStringLiteral("TRUNCATE")};
    // Skips leading control characters, spaces and opening parentheses, then takes the run of
    // letters as the first word. For example, "  (create table T" yields create, which upper-cases
    // to CREATE and is in the list.
    qsizetype start = 0;
    while (start < statement.size() &&
           (statement.at(start).unicode() <= 32 || statement.at(start) == QLatin1Char('(')))
        ++start;
    qsizetype end = start;
    while (end < statement.size() && statement.at(end).isLetter()) ++end;
    return kWords.contains(upperAscii(statement.mid(start, end - start)));
}

// Pause, Reconnect, Withheld and Routine never record, so a GUID on them leaves the plan
// unrecorded.
bool recordsOnSuccess(StatementKind kind) {
    return kind == StatementKind::ProcedureBlock || kind == StatementKind::StoredProcCall ||
           kind == StatementKind::Plain;
}

std::optional<FollowUp> followUpOf(const dialect::TranslationResult& t, DatabaseKind kind) {
    // Each follow-up applies on one system only. On any other kind the translation's request is
    // dropped and nullopt is returned.
    if (t.nullabilityChange && kind == DatabaseKind::Firebird) {
        const dialect::NullabilityChange& c = *t.nullabilityChange;
        return FollowUp{FollowUp::Kind::NullFlagUpdate,
                        nullFlagUpdateSql(c.allowsNull, c.column, c.table),
                        alterNullabilitySql(c.allowsNull, c.column, c.table)};
    }
    if (!t.tableToReorganise.isEmpty() && kind == DatabaseKind::Db2)
        return FollowUp{FollowUp::Kind::Reorganisation, reorganisationSql(t.tableToReorganise), {}};
    return std::nullopt;
}

}  // namespace

StatementPlan planStatement(const PreparedStatement& prepared,
                            const dialect::TranslationResult& translation, DatabaseKind kind) {
    StatementPlan plan;
    // The run hands the translation over as a command text, which trims it.
    plan.statement = trim(translation.text);
    // A translation that withholds execution overrides classification, so the kind is Withheld
    // even for text that would classify as Plain.
    plan.kind = translation.skipExecution ? StatementKind::Withheld
                                          : classifyStatement(plan.statement, kind);
    plan.sent = sentText(plan.kind, plan.statement);
    // A block is held without its tag from the moment it is sent.
    if (plan.kind == StatementKind::ProcedureBlock) plan.statement = plan.sent;
    plan.directives = prepared.directives;
    plan.guid = prepared.guid;
    // A statement is recorded only when it has a GUID and its kind records on success.
    plan.recorded = !plan.guid.isEmpty() && recordsOnSuccess(plan.kind);
    // The test runs on the sent text, so a procedure block is judged without its tag and a
    // stored-procedure call by its name. The flag is always false on systems other than Oracle.
    plan.commitsItself = kind == DatabaseKind::Oracle && commitsImplicitlyOnOracle(plan.sent);
    // Failures reach the log only when preparation reported them and the translation did not
    // silence them.
    plan.failureReported = prepared.failureReported && !translation.failuresSilenced;
    plan.followUp = followUpOf(translation, kind);
    return plan;
}

// Precedence follows the order of the tests: the exact pause and reconnect words, then
// withholding, then the tags. A text holding both {PROCEDURE} and EXECUTA_CODIGO_DELPHI= is a
// ProcedureBlock. On other systems a bare ESPERA without ';' falls through to the later tests.
StatementKind classifyStatement(const QString& statement, DatabaseKind kind) {
    const QString t = trim(statement);
    const bool oracle = kind == DatabaseKind::Oracle;
    if (t == QStringLiteral("ESPERA;") || (oracle && t == QStringLiteral("ESPERA")))
        return StatementKind::Pause;
    if (t == QStringLiteral("FECHA;") || (oracle && t == QStringLiteral("FECHA")))
        return StatementKind::Reconnect;
    if (withholdsExecution(t)) return StatementKind::Withheld;
    if (contains(t, kProcedure)) return StatementKind::ProcedureBlock;
    if (contains(t, kRoutine)) return StatementKind::Routine;
    if (contains(t, kExecProcedure)) return StatementKind::StoredProcCall;
    return StatementKind::Plain;
}

QString procedureBlockText(const QString& text) {
    // Only the first tag is removed; any later occurrence stays in the block.
    return trim(replaceFirst(text, kProcedure, QString()));
}

QString routineName(const QString& text) {
    return directiveValue(text);
}

QString storedProcName(const QString& text) {
    // Removes the tag, then the first ';' left over, so "{EXEC_PROCEDURE}P1;" gives "P1".
    return replaceFirst(replaceFirst(text, kExecProcedure, QString()), QStringLiteral(";"),
                        QString());
}

// With allowsNull false, column C and table T this gives "update RDB$RELATION_FIELDS set
// RDB$NULL_FLAG = 1 where (RDB$FIELD_NAME = 'C') and  (RDB$RELATION_NAME = 'T')"; column and table
// are trimmed before quoting.
QString nullFlagUpdateSql(bool allowsNull, const QString& column, const QString& table) {
    return trim(QStringLiteral(" update RDB$RELATION_FIELDS set ")) +
           (allowsNull ? QStringLiteral("  RDB$NULL_FLAG = NULL")
                       : QStringLiteral("  RDB$NULL_FLAG = 1")) +
           QStringLiteral(" where (RDB$FIELD_NAME = ") + QLatin1Char('\'') + trim(column) +
           QLatin1Char('\'') + QLatin1Char(')') + QStringLiteral(" and ") +
           QStringLiteral(" (RDB$RELATION_NAME = ") + QLatin1Char('\'') + trim(table) +
           QLatin1Char('\'') + QLatin1Char(')');
}

QString alterNullabilitySql(bool allowsNull, const QString& column, const QString& table) {
    // With allowsNull false, column C and table T this gives "ALTER TABLE T ALTER C SET NOT NULL".
    return QStringLiteral("ALTER TABLE ") + trim(table) + QStringLiteral(" ALTER ") + trim(column) +
           (allowsNull ? QStringLiteral(" DROP NOT NULL") : QStringLiteral(" SET NOT NULL"));
}

QString reorganisationSql(const QString& table) {
    // The table is appended as given, not trimmed, so CLIENTE gives "CALL ADMIN_CMD('REORG TABLE
    // QTV.CLIENTE ALLOW READ ACCESS')".
    return QStringLiteral("CALL ADMIN_CMD('REORG TABLE QTV.") + table +
           QStringLiteral(" ALLOW READ ACCESS')");
}

}  // namespace qv
