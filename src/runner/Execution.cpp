#include "runner/Execution.h"

#include <optional>

#include "app/state/Principal.h"
#include "core/Text.h"
#include "runner/Ledger.h"
#include "runner/LimitTransaction.h"
#include "runner/Messages.h"
#include "runner/Preparation.h"
#include "runner/Reconnect.h"
#include "runner/RunState.h"

namespace qv {

namespace {

constexpr int kPauseMilliseconds = 10000;

[[noreturn]] void executaRotina(Principal& frm, const QString& name) {
    throw RoutineError(msgRotinaIndisponivel(frm.iPvIdioma, name));
}

// Steps 1 to 7: runs the statement by its kind; true when it is to be recorded.
bool runByKind(Principal& frm, RunState& run, const RunEnvironment& env) {
    const QString statement = frm.SQL.commandText();
    switch (classifyStatement(statement, frm.BancoDados)) {
        case StatementKind::Pause:
            env.pause(kPauseMilliseconds);
            return false;
        case StatementKind::Reconnect:
            reconnectForStatement(frm, run);
            return false;
        case StatementKind::WithheldDirective:
            return false;
        case StatementKind::ProcedureBlock:
            frm.SQL.setCommandText(procedureBlockText(statement));
            frm.SQLConnection.executeDirect(frm.SQL.commandText());
            return true;
        case StatementKind::Routine:
            executaRotina(frm, routineName(statement));
        case StatementKind::StoredProcCall:
            frm.SQLStoredProc1.storedProcName = storedProcName(statement);
            frm.SQLStoredProc1.execProc();
            return true;
        case StatementKind::Plain: {
            frm.ui().showStatement(statement);
            const qint64 rows = frm.SQL.execSQL();
            // An unknown count (-1, DDL on Firebird) adds nothing toward the limit.
            if (rows > 0) run.RegistrosAfetados += rows;
            return true;
        }
    }
    return false;
}

void writeStatementError(Principal& frm, RunState& run, const QString& message) {
    const QString prefix = run.GuidComando.isEmpty() ? QString()
                                                     : QStringLiteral(" GUID: ") + run.GuidComando +
                                                           QStringLiteral(" - ");
    run.ArquivoLog.writeLine(prefix + frm.sPvMsgComando + QLatin1Char(' ') + frm.SQL.commandText() +
                             QStringLiteral("  ") + frm.sPvMsgErro + QStringLiteral("  ") +
                             message);
}

void reportFailure(Principal& frm, RunState& run, const QString& message) {
    if (!frm.MostraErro) return;
    // Recorded by an earlier run: the failure is expected and left out of the log.
    if (!run.GuidComando.isEmpty() && !ConsultaGuidExecutado(frm, run.GuidComando).isEmpty())
        return;
    writeStatementError(frm, run, message);
}

void executeAndRecord(Principal& frm, RunState& run, const RunEnvironment& env) {
    QString failure;
    try {
        if (runByKind(frm, run, env) && !run.GuidComando.isEmpty())
            RegistraGuidExecutado(frm, run.GuidComando, frm.SQL.commandText());
        return;
    } catch (const std::exception& e) {
        failure = errorMessage(e);
    }
    reportFailure(frm, run, failure);
    tellLimitRollback(frm, run);  // a refused commit before a reopen that failed
}

// Runs a follow-up through SQL; the error's message when it failed.
std::optional<QString> runFollowUp(Principal& frm, const QString& sql) {
    frm.SQL.close();
    frm.SQL.setCommandText(sql);
    try {
        frm.ui().showStatement(frm.SQL.commandText());
        frm.SQL.execSQL();
        return std::nullopt;
    } catch (const std::exception& e) {
        return errorMessage(e);
    }
}

void writeFollowUpError(Principal& frm, RunState& run, const QString& separator,
                        const QString& message) {
    if (!frm.MostraErro) return;
    run.ArquivoLog.writeLine(frm.sPvMsgComando + QLatin1Char(' ') + frm.SQL.commandText() +
                             QStringLiteral("  ") + frm.sPvMsgErro + separator + message);
}

void changeNullability(Principal& frm, RunState& run) {
    const dialect::NullabilityChange& c = *run.translation.nullabilityChange;
    auto failure = runFollowUp(frm, nullFlagUpdateSql(c.allowsNull, c.column, c.table));
    // Firebird 3 and later refuse catalogue updates; the DDL form keeps the change.
    if (failure && refusesCatalogUpdate(*failure))
        failure = runFollowUp(frm, alterNullabilitySql(c.allowsNull, c.column, c.table));
    if (failure) writeFollowUpError(frm, run, QStringLiteral(":  "), *failure);
}

void reorganiseTable(Principal& frm, RunState& run) {
    reconnectForStatement(frm, run);
    const auto failure = runFollowUp(frm, reorgSql(run.translation.tableToReorganise));
    if (failure) writeFollowUpError(frm, run, QStringLiteral("  "), *failure);
}

}  // namespace

QString nullFlagUpdateSql(bool permiteNulo, const QString& coluna, const QString& tabela) {
    return trim(QStringLiteral(" update RDB$RELATION_FIELDS set ")) +
           (permiteNulo ? QStringLiteral("  RDB$NULL_FLAG = NULL")
                        : QStringLiteral("  RDB$NULL_FLAG = 1")) +
           QStringLiteral(" where (RDB$FIELD_NAME = ") + QLatin1Char('\'') + trim(coluna) +
           QLatin1Char('\'') + QLatin1Char(')') + QStringLiteral(" and ") +
           QStringLiteral(" (RDB$RELATION_NAME = ") + QLatin1Char('\'') + trim(tabela) +
           QLatin1Char('\'') + QLatin1Char(')');
}

QString alterNullabilitySql(bool permiteNulo, const QString& coluna, const QString& tabela) {
    return QStringLiteral("ALTER TABLE ") + trim(tabela) + QStringLiteral(" ALTER ") +
           trim(coluna) +
           (permiteNulo ? QStringLiteral(" DROP NOT NULL") : QStringLiteral(" SET NOT NULL"));
}

QString reorgSql(const QString& tabela) {
    return QStringLiteral("CALL ADMIN_CMD('REORG TABLE QTV.") + tabela +
           QStringLiteral(" ALLOW READ ACCESS')");
}

bool refusesCatalogUpdate(const QString& message) {
    return message.contains(QStringLiteral("not allowed for system table"), Qt::CaseInsensitive);
}

void reconnectForStatement(Principal& frm, RunState& run) {
    const auto refused = reconnectDuringRun(frm, run);
    if (!refused) return;
    // Not a failure of this statement alone: told whether or not it is tolerated.
    writeStatementError(frm, run, *refused);
    tellLimitRollback(frm, run);
}

void executeStatement(Principal& frm, RunState& run, const RunEnvironment& env) {
    const dialect::TranslationResult& t = run.translation;
    if (!t.skipExecution) executeAndRecord(frm, run, env);
    if (t.nullabilityChange && frm.BancoDados == bdInterbase) changeNullability(frm, run);
    if (!t.tableToReorganise.isEmpty() && frm.BancoDados == bdDB2) reorganiseTable(frm, run);
}

}  // namespace qv
