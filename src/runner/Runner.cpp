#include "runner/Runner.h"

#include <QFileInfo>

#include "core/Text.h"
#include "db/ConnectionWatch.h"
#include "db/DatabaseCatalog.h"
#include "runner/Completion.h"
#include "runner/Directives.h"
#include "runner/Execution.h"
#include "runner/GuidCheck.h"
#include "runner/Ledger.h"
#include "runner/LimitTransaction.h"
#include "runner/Reconnect.h"
#include "runner/RunErrors.h"
#include "runner/RunState.h"
#include "runner/StatementCursor.h"
#include "runner/StatementPlan.h"

namespace qv {

namespace {

// The run's own file: the log of a run started in the same millisecond is never replaced; the
// next millisecond's name is taken instead, and the end message names it.
void createLog(RunState& run) {
    run.logFileName = run.options.logFileName;
    for (;;) {
        run.logPath = logPath(run.options.language, run.logFileName, run.env.executablePath);
        if (run.log.create(run.logPath)) return;
        const QString next = nextLogFileName(run.logFileName);
        if (next.isEmpty())
            throw Error(ErrorCode::LogExists, {QFileInfo(run.logPath).absoluteFilePath()});
        run.logFileName = next;
    }
}

void startLog(RunState& run) {
    createLog(run);
    const texts::UserTexts& texts = run.options.texts;
    run.log.writeLine(texts.databaseLabel + QStringLiteral(": ") + run.options.databaseName +
                      QLatin1Char(' ') + texts.dateLabel + QStringLiteral(": ") +
                      formatLocalDateTime(run.env.now(), run.env.formats) +
                      QStringLiteral(" Script: ") + run.env.executablePath);
}

PreparationContext preparationContext(const RunState& run) {
    PreparationContext ctx;
    ctx.kind = run.session.kind;
    ctx.oracleVersion = run.options.oracleVersion;
    ctx.reportToleratedFailures = run.options.reportToleratedFailures;
    return ctx;
}

// Read once, before the first statement: what the interrupted run completed, and the version
// it left the database at.
void prepareResume(RunState& run) {
    try {
        run.recorded = RecordedGuids::read(run.session.lookUp);
    } catch (const std::exception& e) {
        throw Error(ErrorCode::LedgerUnreadable, {userMessage(e, run.options.texts)});
    }
    const QList<PreparedStatement> statements = prepareScript(run.lines, preparationContext(run));
    // A ledger that cannot hold the script's GUIDs cannot tell what the interrupted run applied.
    if (const auto narrow = guidsBeyondLedger(statements, ledgerGuidWidth(run.session)))
        throw Error(ErrorCode::LedgerTooNarrow,
                    {QString::number(narrow->width), QString::number(narrow->guid.size()),
                     QString::number(narrow->lines.first())});
    const ScriptVersions versions = scriptVersions(statements);
    run.interruptedVersion = interruptedUpdateVersion(versions.update.value_or(QString()));
}

// The error line of a statement: its GUID, the text last handed over, the system's message.
void tellStatementFailure(RunState& run, const QString& guid, const QString& named,
                          const QString& message) {
    const QString prefix =
        guid.isEmpty() ? QString() : QStringLiteral(" GUID: ") + guid + QStringLiteral(" - ");
    const texts::UserTexts& texts = run.options.texts;
    run.log.writeLine(prefix + texts.statementLabel + QLatin1Char(' ') + named +
                      QStringLiteral("  ") + texts.errorLabel + QStringLiteral("  ") + message);
}

// The null-flag update's line has a colon more after the error label than the others.
void tellFollowUpFailure(RunState& run, const FollowUp& followUp, const StatementOutcome& outcome) {
    const QString separator = followUp.kind == FollowUp::Kind::NullFlagUpdate
                                  ? QStringLiteral(":  ")
                                  : QStringLiteral("  ");
    const texts::UserTexts& texts = run.options.texts;
    run.log.writeLine(texts.statementLabel + QLatin1Char(' ') + outcome.named +
                      QStringLiteral("  ") + texts.errorLabel + separator + *outcome.failure);
}

// A reconnect that the statement asked for ("FECHA;", a reorganisation, DB2's periodic ones).
// A refused commit of the limit transaction is told on that statement, whether or not its
// failures are tolerated, followed by the rollback line; the run goes on without a limit
// transaction.
void reconnectForStatement(RunState& run, const QString& guid, const QString& named) {
    const auto refused = reconnectDuringRun(run);
    if (!refused) return;
    tellStatementFailure(run, guid, named, *refused);
    tellLimitRollback(run);
}

// Carries the plan out, then its follow-up, and tells and counts what became of them; the text
// the log named last.
QString executeAndTell(RunState& run, const PreparedStatement& prepared,
                       const StatementPlan& plan) {
    const ExecutionContext ctx{run.session, run.env, run.ui, run.options.texts};
    const StatementOutcome outcome = executeStatement(ctx, plan);
    countRows(run, outcome.rows);
    if (outcome.failure) {
        tellStatementFailure(run, plan.guid, outcome.named, *outcome.failure);
        tellLimitRollback(run);  // a rollback the failure caused, right after its line
    }
    if (outcome.ledger.outcome == LedgerWrite::Outcome::Refused)
        noteUnrecordedStatement(run, prepared.textLine + 1, plan.guid, outcome.ledger.reason);
    if (outcome.reconnect) reconnectForStatement(run, plan.guid, outcome.named);
    if (!plan.followUp) return outcome.named;
    if (plan.followUp->kind == FollowUp::Kind::Reorganisation)
        reconnectForStatement(run, plan.guid, outcome.named);
    const StatementOutcome followUp = executeFollowUp(ctx, plan);
    if (followUp.failure) tellFollowUpFailure(run, *plan.followUp, followUp);
    return followUp.named;
}

QString translateAndExecute(RunState& run, const PreparedStatement& prepared) {
    db::DatabaseSession& session = run.session;
    const dialect::TranslationTarget target{session.kind, run.options.indexSpace};
    db::DatabaseCatalog catalog(session);
    const dialect::TranslationResult translation =
        run.env.translate(prepared.text, target, catalog);
    run.db2Renames += translation.db2Renames;
    return executeAndTell(run, prepared, planStatement(prepared, translation, session.kind));
}

// A refusal names the statement's GUID and the text the log named last for it.
void periodicReconnects(RunState& run, const QString& guid, const QString& named) {
    const bool db2 = run.session.kind == DatabaseKind::Db2;
    if (run.statementsTaken % 1000 == 0 && db2) reconnectForStatement(run, guid, named);
    if (run.db2Renames > 10) {
        run.db2Renames = 0;
        if (db2) reconnectForStatement(run, guid, named);
    }
}

// Refreshes the interface only when the whole percentage moves.
void advanceProgress(RunState& run, int linesPassed) {
    const int percent = int(qint64(linesPassed) * 100 / run.lines.size());
    if (percent == run.ui.progress()) return;
    run.ui.setProgress(percent);
}

// False when a directive stops the run.
bool processStatement(RunState& run, const PreparedStatement& st) {
    if (!actOnDirectives(run, st.directives)) return false;
    if (!st.taken()) {
        periodicReconnects(run, st.guid, QString());
        return true;
    }
    // Applied by the interrupted run: nothing to do, nor to reconnect for.
    if (run.options.resume && run.recorded.contains(st.guid)) {
        ++run.skipped;
        return true;
    }
    ++run.statementsTaken;
    const QString named = translateAndExecute(run, st);
    periodicReconnects(run, st.guid, named);
    return true;
}

void stopEarly(RunState& run) {
    // What ran before the stop stays executed, where a later close would roll it back.
    settleLimit(run);
    tellUnrecordedStatements(run);
    run.log.close();
    run.ui.setBusyCursor(false);
}

void stopInterrupted(RunState& run) {
    if (limitTransactionOpen(run)) rollBackLimit(run);
    tellLimitRollback(run);
    run.log.writeLine(run.options.texts.runInterrupted);
    tellUnrecordedStatements(run);
    run.log.close();
    run.ui.setBusyCursor(false);
}

// An error ends the run: nothing is left half-done when the caller hears of it.
void tidyAfterError(RunState& run, const QString& message) {
    if (limitTransactionOpen(run)) rollBackLimit(run);
    if (run.log.isOpen()) {
        try {
            run.log.writeLine(run.options.texts.errorLabel + QStringLiteral("  ") + message);
            tellLimitRollback(run);
            tellUnrecordedStatements(run);
        } catch (const std::exception&) {
        }
        try {
            run.log.close();
        } catch (const std::exception&) {
        }
    }
    run.ui.setBusyCursor(false);
}

RunOutcome runStatements(RunState& run) {
    startLog(run);
    if (run.options.resume) prepareResume(run);
    StatementCursor cursor(run.lines, preparationContext(run));
    for (;;) {
        if (run.env.interrupted()) {
            stopInterrupted(run);
            return RunOutcome::Interrupted;
        }
        if (cursor.atEnd()) break;
        run.session.statement.close();
        run.session.statement.setCommandText(QString());
        const PreparedStatement st = cursor.next();
        run.statementLine = st.textLine;
        if (!processStatement(run, st)) {
            stopEarly(run);
            return RunOutcome::StoppedEarly;
        }
        advanceProgress(run, cursor.position());
    }
    completeRun(run);
    return run.log.linesWritten() > 1 ? RunOutcome::CompletedWithFailures : RunOutcome::Completed;
}

}  // namespace

RunResult runScript(db::DatabaseSession& session, const QStringList& lines,
                    const RunOptions& options, const RunEnvironment& env, UserInterface& ui) {
    RunState run(session, lines, options, env, ui);
    RunResult result;
    // A server that stops answering mid-statement ends the run instead of holding it for ever.
    const db::ConnectionWatch watch(session.connection, db::WatchTimes::standard(),
                                    env.interrupted);
    ui.setBusyCursor(true);
    try {
        result.outcome = runStatements(run);
    } catch (const std::exception& e) {
        result.outcome = RunOutcome::Error;
        result.error = runErrorMessage(options.texts, e, run.statementLine + 1);
        tidyAfterError(run, result.error);
    }
    result.skipped = run.skipped;
    // A log that could not be created is not named: there is nothing to read.
    if (!run.logPath.isEmpty() && QFileInfo::exists(run.logPath))
        result.logPath = QFileInfo(run.logPath).absoluteFilePath();
    return result;
}

}  // namespace qv
