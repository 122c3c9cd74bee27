#include "runner/Execution.h"

#include "runner/StatementPlan.h"

namespace qv {

namespace {

constexpr int kPauseMilliseconds = 10000;

// Hands a statement that the server runs (a block, a procedure call, a plain statement) over;
// the rows it adds toward the limit.
qint64 sendToServer(db::DatabaseSession& session, const StatementPlan& plan) {
    switch (plan.kind) {
        case StatementKind::ProcedureBlock:
            session.connection.executeDirect(plan.sent);
            return 0;
        case StatementKind::StoredProcCall:
            session.procedure.storedProcName = plan.sent;
            session.procedure.execProc();
            return 0;
        case StatementKind::Plain: {
            session.statement.setCommandText(plan.sent);
            const qint64 rows = session.statement.execSQL();
            // An unknown count (-1, DDL on Firebird) adds nothing toward the limit.
            return rows > 0 ? rows : 0;
        }
        default:
            return 0;
    }
}

// Runs the statement by its kind.
void runByKind(const ExecutionContext& ctx, const StatementPlan& plan, StatementOutcome& outcome) {
    switch (plan.kind) {
        case StatementKind::Pause:
            ctx.env.pause(kPauseMilliseconds);
            return;
        case StatementKind::Reconnect:
            outcome.reconnect = true;
            return;
        case StatementKind::Withheld:
            return;
        case StatementKind::Routine:
            throw Error(ErrorCode::RoutineNotAvailable, {plan.sent});
        case StatementKind::Plain:
            ctx.ui.showStatement(plan.sent);
            outcome.rows = sendToServer(ctx.session, plan);
            return;
        case StatementKind::ProcedureBlock:
        case StatementKind::StoredProcCall:
            outcome.rows = sendToServer(ctx.session, plan);
            return;
    }
}

// Recorded by an earlier run: the failure is expected and left out of the log.
bool failureIsTold(db::DatabaseSession& session, const StatementPlan& plan) {
    if (!plan.failureReported) return false;
    return plan.guid.isEmpty() || findRecordedGuid(session.lookUp, plan.guid).isEmpty();
}

// Where the statement and its ledger row get a transaction of their own: wherever the system
// keeps DDL inside a transaction, and on Oracle for all but the statements it commits itself.
// Inside the limit transaction both simply join it.
bool recordsInItsOwnTransaction(db::Connection& connection, const StatementPlan& plan) {
    return plan.recorded && !connection.inTransaction() && !plan.commitsItself;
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
// by itself and keeps the transaction going. The rows count once the statement has run.
void executeAndRecordTogether(const ExecutionContext& ctx, const StatementPlan& plan,
                              StatementOutcome& outcome) {
    db::Connection& connection = ctx.session.connection;
    std::optional<db::Transaction> unit;
    if (recordsInItsOwnTransaction(connection, plan)) unit = connection.startTransaction();
    try {
        outcome.rows = sendToServer(ctx.session, plan);
        outcome.ledger = recordGuid(ctx.session.lookUp, plan.guid, plan.statement);
        // A statement that ended the transaction itself (COMMIT) leaves nothing to commit.
        if (unit && connection.inTransaction()) connection.commit(*unit);
    } catch (...) {
        if (unit) abandon(connection, *unit);
        throw;
    }
}

// Runs a follow-up through the statement handle.
void runFollowUp(const ExecutionContext& ctx, const QString& sql, StatementOutcome& outcome) {
    db::DataSet& statement = ctx.session.statement;
    statement.close();
    statement.setCommandText(sql);
    outcome.named = statement.commandText();
    outcome.failure.reset();
    try {
        ctx.ui.showStatement(outcome.named);
        statement.execSQL();
    } catch (const std::exception& e) {
        if (hasCode(e, ErrorCode::ConnectionLost)) throw;
        outcome.failure = userMessage(e, ctx.texts);
    }
}

}  // namespace

bool refusesCatalogUpdate(const QString& message) {
    return message.contains(QStringLiteral("not allowed for system table"), Qt::CaseInsensitive);
}

StatementOutcome executeStatement(const ExecutionContext& ctx, const StatementPlan& plan) {
    StatementOutcome outcome;
    outcome.named = plan.statement;
    if (plan.kind == StatementKind::Withheld) return outcome;
    try {
        if (!plan.recorded) {
            runByKind(ctx, plan, outcome);
            return outcome;
        }
        if (plan.kind == StatementKind::Plain) ctx.ui.showStatement(plan.sent);
        ctx.session.connection.runTogether([&] { executeAndRecordTogether(ctx, plan, outcome); });
    } catch (const std::exception& e) {
        // A lost connection is not this statement's failure: nothing after it could run.
        if (hasCode(e, ErrorCode::ConnectionLost)) throw;
        outcome.ledger = {};
        if (failureIsTold(ctx.session, plan)) outcome.failure = userMessage(e, ctx.texts);
    }
    return outcome;
}

StatementOutcome executeFollowUp(const ExecutionContext& ctx, const StatementPlan& plan) {
    StatementOutcome outcome;
    if (!plan.followUp) return outcome;
    runFollowUp(ctx, plan.followUp->sql, outcome);
    // Firebird 3 and later refuse catalogue updates; the DDL form keeps the change.
    if (outcome.failure && plan.followUp->kind == FollowUp::Kind::NullFlagUpdate &&
        refusesCatalogUpdate(*outcome.failure))
        runFollowUp(ctx, plan.followUp->fallbackSql, outcome);
    if (!plan.failureReported) outcome.failure.reset();
    return outcome;
}

}  // namespace qv
