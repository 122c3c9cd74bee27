#include "runner/Execution.h"

#include <optional>

#include "core/texts/UserTexts.h"
#include "runner/Ledger.h"
#include "runner/LimitTransaction.h"
#include "runner/Reconnect.h"
#include "runner/RunState.h"
#include "runner/StatementPlan.h"

namespace qv {

namespace {

constexpr int kPauseMilliseconds = 10000;

// Runs the statement by its kind.
void runByKind(RunState& run, const StatementPlan& plan) {
    db::DatabaseSession& session = run.session;
    switch (plan.kind) {
        case StatementKind::Pause:
            run.env.pause(kPauseMilliseconds);
            return;
        case StatementKind::Reconnect:
            reconnectForStatement(run);
            return;
        case StatementKind::Withheld:
            return;
        case StatementKind::ProcedureBlock:
            session.connection.executeDirect(plan.sent);
            return;
        case StatementKind::Routine:
            throw RoutineError(texts::routineNotAvailableMessage(run.options.texts, plan.sent));
        case StatementKind::StoredProcCall:
            session.procedure.storedProcName = plan.sent;
            session.procedure.execProc();
            return;
        case StatementKind::Plain: {
            run.ui.showStatement(plan.sent);
            session.statement.setCommandText(plan.sent);
            const qint64 rows = session.statement.execSQL();
            // An unknown count (-1, DDL on Firebird) adds nothing toward the limit.
            if (rows > 0) run.affectedRows += rows;
            return;
        }
    }
}

void writeStatementError(RunState& run, const QString& message) {
    const QString prefix = run.guid.isEmpty()
                               ? QString()
                               : QStringLiteral(" GUID: ") + run.guid + QStringLiteral(" - ");
    const texts::UserTexts& texts = run.options.texts;
    run.log.writeLine(prefix + texts.statementLabel + QLatin1Char(' ') + run.statementText +
                      QStringLiteral("  ") + texts.errorLabel + QStringLiteral("  ") + message);
}

void reportFailure(RunState& run, const StatementPlan& plan, const QString& message) {
    if (!plan.failureReported) return;
    // Recorded by an earlier run: the failure is expected and left out of the log.
    if (!plan.guid.isEmpty() && !findRecordedGuid(run.session.lookUp, plan.guid).isEmpty()) return;
    writeStatementError(run, message);
}

void executeAndRecord(RunState& run, const StatementPlan& plan) {
    QString failure;
    try {
        runByKind(run, plan);
        if (plan.recorded) recordGuid(run.session.lookUp, plan.guid, plan.statement);
        return;
    } catch (const std::exception& e) {
        failure = userMessage(e);
    }
    reportFailure(run, plan, failure);
    tellLimitRollback(run);  // a refused commit before a reopen that failed
}

// Runs a follow-up through the statement handle; the error's message when it failed.
std::optional<QString> runFollowUp(RunState& run, const QString& sql) {
    db::DataSet& statement = run.session.statement;
    statement.close();
    statement.setCommandText(sql);
    run.statementText = statement.commandText();
    try {
        run.ui.showStatement(run.statementText);
        statement.execSQL();
        return std::nullopt;
    } catch (const std::exception& e) {
        return userMessage(e);
    }
}

// The null-flag update's line has a colon more after the error label than the others.
void writeFollowUpError(RunState& run, const StatementPlan& plan, const QString& separator,
                        const QString& message) {
    if (!plan.failureReported) return;
    const texts::UserTexts& texts = run.options.texts;
    run.log.writeLine(texts.statementLabel + QLatin1Char(' ') + run.statementText +
                      QStringLiteral("  ") + texts.errorLabel + separator + message);
}

void changeNullability(RunState& run, const StatementPlan& plan, const FollowUp& followUp) {
    auto failure = runFollowUp(run, followUp.sql);
    // Firebird 3 and later refuse catalogue updates; the DDL form keeps the change.
    if (failure && refusesCatalogUpdate(*failure)) failure = runFollowUp(run, followUp.fallbackSql);
    if (failure) writeFollowUpError(run, plan, QStringLiteral(":  "), *failure);
}

void reorganiseTable(RunState& run, const StatementPlan& plan, const FollowUp& followUp) {
    reconnectForStatement(run);
    const auto failure = runFollowUp(run, followUp.sql);
    if (failure) writeFollowUpError(run, plan, QStringLiteral("  "), *failure);
}

}  // namespace

bool refusesCatalogUpdate(const QString& message) {
    return message.contains(QStringLiteral("not allowed for system table"), Qt::CaseInsensitive);
}

void reconnectForStatement(RunState& run) {
    const auto refused = reconnectDuringRun(run);
    if (!refused) return;
    // Not a failure of this statement alone: told whether or not it is tolerated.
    writeStatementError(run, *refused);
    tellLimitRollback(run);
}

void executeStatement(RunState& run, const StatementPlan& plan) {
    run.statementText = plan.statement;
    if (plan.kind != StatementKind::Withheld) executeAndRecord(run, plan);
    if (!plan.followUp) return;
    switch (plan.followUp->kind) {
        case FollowUp::Kind::NullFlagUpdate:
            changeNullability(run, plan, *plan.followUp);
            break;
        case FollowUp::Kind::Reorganisation:
            reorganiseTable(run, plan, *plan.followUp);
            break;
    }
}

}  // namespace qv
