#include "runner/Execution.h"

#include <optional>

#include "core/Text.h"
#include "core/texts/UserTexts.h"
#include "runner/Ledger.h"
#include "runner/LimitTransaction.h"
#include "runner/Reconnect.h"
#include "runner/RunState.h"
#include "runner/StatementPlan.h"

namespace qv {

namespace {

constexpr int kPauseMilliseconds = 10000;

// Hands a statement that the server runs (a block, a procedure call, a plain statement) over.
void sendToServer(RunState& run, const StatementPlan& plan) {
    db::DatabaseSession& session = run.session;
    switch (plan.kind) {
        case StatementKind::ProcedureBlock:
            session.connection.executeDirect(plan.sent);
            return;
        case StatementKind::StoredProcCall:
            session.procedure.storedProcName = plan.sent;
            session.procedure.execProc();
            return;
        case StatementKind::Plain: {
            session.statement.setCommandText(plan.sent);
            const qint64 rows = session.statement.execSQL();
            // An unknown count (-1, DDL on Firebird) adds nothing toward the limit.
            if (rows > 0) run.affectedRows += rows;
            return;
        }
        default:
            return;
    }
}

// Runs the statement by its kind.
void runByKind(RunState& run, const StatementPlan& plan) {
    switch (plan.kind) {
        case StatementKind::Pause:
            run.env.pause(kPauseMilliseconds);
            return;
        case StatementKind::Reconnect:
            reconnectForStatement(run);
            return;
        case StatementKind::Withheld:
            return;
        case StatementKind::Routine:
            throw RoutineError(texts::routineNotAvailableMessage(run.options.texts, plan.sent));
        case StatementKind::Plain:
            run.ui.showStatement(plan.sent);
            sendToServer(run, plan);
            return;
        case StatementKind::ProcedureBlock:
        case StatementKind::StoredProcCall:
            sendToServer(run, plan);
            return;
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

// Oracle commits before and after these statements whatever the client asks.
bool commitsImplicitlyOnOracle(const QString& statement) {
    static const QStringList kWords = {
        QStringLiteral("ALTER"),     QStringLiteral("ANALYZE"), QStringLiteral("AUDIT"),
        QStringLiteral("COMMENT"),   QStringLiteral("CREATE"),  QStringLiteral("DROP"),
        QStringLiteral("FLASHBACK"), QStringLiteral("GRANT"),   QStringLiteral("NOAUDIT"),
        QStringLiteral("PURGE"),     QStringLiteral("RENAME"),  QStringLiteral("REVOKE"),
        QStringLiteral("TRUNCATE")};
    qsizetype start = 0;
    while (start < statement.size() &&
           (statement.at(start).unicode() <= 32 || statement.at(start) == QLatin1Char('(')))
        ++start;
    qsizetype end = start;
    while (end < statement.size() && statement.at(end).isLetter()) ++end;
    return kWords.contains(upperAscii(statement.mid(start, end - start)));
}

// Where the statement and its ledger row get a transaction of their own: wherever the system
// keeps DDL inside a transaction, and on Oracle for all but the statements it commits itself.
// Inside the limit transaction both simply join it.
bool recordsInItsOwnTransaction(const RunState& run, const StatementPlan& plan) {
    if (!plan.recorded || run.session.connection.inTransaction()) return false;
    return run.session.kind != DatabaseKind::Oracle || !commitsImplicitlyOnOracle(plan.sent);
}

// A failed unit leaves nothing behind; a refused commit has rolled back already.
void abandon(db::Connection& connection, const db::Transaction& unit) {
    if (!connection.inTransaction()) return;
    try {
        connection.rollback(unit);
    } catch (const std::exception&) {
        // A lost connection rolls back on the server's side.
    }
}

// The statement and its ledger row as one unit: committed together, so that no end of the run
// (a crash, a kill, a power cut) can leave the statement applied but unrecorded. A failure of
// the statement or of the commit (Firebird checks some DDL only then) undoes both; a ledger row
// that the database refuses does not undo the statement, which is still committed, and is told
// at the run's end. No savepoint is needed for that: every system here undoes a failed statement
// by itself and keeps the transaction going.
LedgerWrite executeAndRecordTogether(RunState& run, const StatementPlan& plan) {
    db::Connection& connection = run.session.connection;
    std::optional<db::Transaction> unit;
    if (recordsInItsOwnTransaction(run, plan)) unit = connection.startTransaction();
    try {
        sendToServer(run, plan);
        const LedgerWrite row = recordGuid(run.session.lookUp, plan.guid, plan.statement);
        // A statement that ended the transaction itself (COMMIT) leaves nothing to commit.
        if (unit && connection.inTransaction()) connection.commit(*unit);
        return row;
    } catch (...) {
        if (unit) abandon(connection, *unit);
        throw;
    }
}

// Counted once the statement is committed: a failed unit leaves nothing to tell.
void noteRefusedRow(RunState& run, const StatementPlan& plan, const LedgerWrite& row) {
    if (row.outcome != LedgerWrite::Outcome::Refused) return;
    UnrecordedStatements& unrecorded = run.unrecorded;
    if (unrecorded.count++ > 0) return;
    unrecorded.line = run.statementStart + 1;
    unrecorded.guid = plan.guid;
    unrecorded.reason = row.reason;
}

// Executes the statement, records it when it has a GUID, and reports its failure.
void executeAndRecord(RunState& run, const StatementPlan& plan) {
    QString failure;
    try {
        if (plan.recorded) {
            if (plan.kind == StatementKind::Plain) run.ui.showStatement(plan.sent);
            LedgerWrite row;
            run.session.connection.runTogether([&] { row = executeAndRecordTogether(run, plan); });
            noteRefusedRow(run, plan, row);
        } else {
            runByKind(run, plan);
        }
        return;
    } catch (const db::ConnectionLost&) {
        throw;  // not this statement's failure: nothing after it could run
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
    } catch (const db::ConnectionLost&) {
        throw;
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
