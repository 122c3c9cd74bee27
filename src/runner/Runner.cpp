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
#include "runner/Preparation.h"
#include "runner/RunErrors.h"
#include "runner/RunState.h"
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
            throw LogError(QStringLiteral("%1: the file exists already")
                               .arg(QFileInfo(run.logPath).absoluteFilePath()));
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
    ctx.language = run.options.language;
    return ctx;
}

// Read once, before the first statement: what the interrupted run completed, and the version
// it left the database at.
void prepareResume(RunState& run) {
    try {
        run.recorded = RecordedGuids::read(run.session.lookUp);
    } catch (const std::exception& e) {
        throw Error(run.options.texts.ledgerUnreadable + userMessage(e));
    }
    const QList<PreparedStatement> statements = prepareScript(run.lines, preparationContext(run));
    // A ledger that cannot hold the script's GUIDs cannot tell what the interrupted run applied.
    if (const auto narrow = guidsBeyondLedger(statements, ledgerGuidWidth(run.session)))
        throw Error(texts::ledgerTooNarrowMessage(run.options.texts, narrow->width,
                                                  int(narrow->guid.size()), narrow->lines.first()));
    const ScriptVersions versions = scriptVersions(statements);
    run.interruptedVersion = interruptedUpdateVersion(versions.update.value_or(QString()));
}

void translateAndExecute(RunState& run, const PreparedStatement& prepared) {
    db::DatabaseSession& session = run.session;
    const dialect::TranslationTarget target{session.kind, run.options.indexSpace};
    db::DatabaseCatalog catalog(session);
    const dialect::TranslationResult translation =
        run.env.translate(prepared.text, target, catalog);
    run.db2Renames += translation.db2Renames;
    const StatementPlan plan = planStatement(prepared, translation, session.kind);
    executeStatement(run, plan);
}

void periodicReconnects(RunState& run) {
    const bool db2 = run.session.kind == DatabaseKind::Db2;
    if (run.statementsTaken % 1000 == 0 && db2) reconnectForStatement(run);
    if (run.db2Renames > 10) {
        run.db2Renames = 0;
        if (db2) reconnectForStatement(run);
    }
}

// Refreshes the interface only when the whole percentage moves.
void advanceProgress(RunState& run) {
    ++run.currentLine;
    const int percent = int(qint64(run.currentLine) * 100 / run.lines.size());
    if (percent == run.ui.progress()) return;
    run.ui.setProgress(percent);
    run.ui.processEvents();
}

// One statement from currentLine on; false when a directive stops the run.
bool processStatement(RunState& run) {
    run.session.statement.close();
    run.session.statement.setCommandText(QString());
    run.statementText.clear();
    run.guid.clear();
    run.statementStart = run.currentLine;

    const PreparedStatement st =
        prepareStatement(run.lines, run.currentLine, preparationContext(run));
    run.statementStart = st.textLine;
    run.currentLine = st.lastLine;
    if (!actOnDirectives(run, st.directives)) return false;

    run.guid = st.guid;
    // Applied by the interrupted run: nothing to do, nor to reconnect for.
    if (st.taken() && run.options.resume && run.recorded.contains(st.guid)) {
        ++run.skipped;
        advanceProgress(run);
        return true;
    }
    if (st.taken()) {
        ++run.statementsTaken;
        run.statementText = st.text;
        translateAndExecute(run, st);
    }
    periodicReconnects(run);
    advanceProgress(run);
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
    for (;;) {
        if (run.env.interrupted()) {
            stopInterrupted(run);
            return RunOutcome::Interrupted;
        }
        if (run.currentLine >= run.lines.size()) break;
        if (!processStatement(run)) {
            stopEarly(run);
            return RunOutcome::StoppedEarly;
        }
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
        result.error = runErrorMessage(options.texts, e, run.statementStart + 1);
        tidyAfterError(run, result.error);
    }
    result.skipped = run.skipped;
    // A log that could not be created is not named: there is nothing to read.
    if (!run.logPath.isEmpty() && QFileInfo::exists(run.logPath))
        result.logPath = QFileInfo(run.logPath).absoluteFilePath();
    return result;
}

}  // namespace qv
