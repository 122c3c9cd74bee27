/*
 * Carries one press of the run button from a fresh log name to the runner: connect, take the run
 * lock, read the version, ask the two version questions, probe for the index space and load the
 * command list. It returns a RunAttempt that names the step that stopped the press, or the
 * runner's result. The version check and the index probe both reuse the session's one statement,
 * so each closes it before setting new text.
 */
#include "app/engine/RunPreparation.h"

#include <QStringList>
#include <exception>
#include <optional>

#include "app/engine/DatabaseStartup.h"
#include "app/engine/RunLockStep.h"
#include "core/Error.h"
#include "core/texts/UserTexts.h"
#include "db/sql/Backend.h"
#include "runner/RunLog.h"

namespace qv::app {

namespace {

const QString kVersionQuery = QStringLiteral(" select VERSAO FROM GER_DBVERSAO ");

// Swallows any std::exception from the close, so a failed close cannot hide the step's result.
void closeQuietly(db::DataSet& ds) {
    try {
        ds.close();
    } catch (const std::exception&) {
    }
}

// Asks `question` when the database stands exactly at `version`. A failing query or dialog
// is passed over in silence; only an answer other than Yes stops the run.
bool confirmVersion(ApplicationState& state, const QString& version, const QString& question) {
    // Stays empty when the version differs or when the query or dialog throws; empty counts as
    // consent.
    std::optional<Answer> answer;
    try {
        state.session.statement.close();
        state.session.statement.setCommandText(kVersionQuery);
        state.session.statement.open();
        if (state.session.statement.fieldByName(QStringLiteral("VERSAO")).asString() == version)
            answer = state.ui().confirm(question, DefaultButton::Yes);
    } catch (const std::exception&) {
    }
    closeQuietly(state.session.statement);
    // E.g. with the database at "2.12" and the user answering No, this gives false; at any other
    // version it gives true without asking.
    return !answer || *answer == Answer::Yes;
}

void probeIndexSpace(ApplicationState& state) {
    const IndexProbe probe = indexProbeFor(state.session.kind);
    // A kind without a probe leaves state.indexSpace as it was.
    if (probe.commandText.isEmpty()) return;
    try {
        state.session.statement.close();
        state.session.statement.setCommandText(probe.commandText);
        state.session.statement.open();
        // A row found means the index space exists; no rows gives false.
        state.indexSpace = !state.session.statement.eof();
    } catch (const std::exception& e) {
        // A failing probe counts as no index space and is shown to the user, but the press goes
        // on.
        state.indexSpace = false;
        state.ui().showError(probe.failureText + QLatin1Char('\n') + userMessage(e, state.texts));
    }
}

}  // namespace

QString logFileNameAt(const QDateTime& when) {
    return logFileName(when);
}

IndexProbe indexProbeFor(DatabaseKind kind) {
    if (kind == DatabaseKind::Oracle)
        return {QStringLiteral("select TABLESPACE_NAME  from DBA_DATA_FILES where TABLESPACE_NAME "
                               "= 'BROVIKINDICES'"),
                texts::indexProbeFailedOracle()};
    if (kind == DatabaseKind::SqlServer)
        return {QStringLiteral(
                    "select name  from sys.database_files where upper(name) = 'BROVIKINDICES'"),
                texts::indexProbeFailedSqlServer()};
    // Any other kind gets both texts empty, which probeIndexSpace takes as having no probe.
    return {};
}

RunOptions runOptionsFrom(const ApplicationState& state) {
    RunOptions options;
    options.language = state.language;
    // The texts are looked up again for the chosen language rather than taken from the state.
    options.texts = texts::userTexts(options.language);
    options.databaseName = state.settings.database;
    options.logFileName = state.logFileName;
    options.databaseVersion = state.version.version;
    options.oracleVersion = state.oracleVersion;
    options.indexSpace = state.indexSpace;
    options.reportToleratedFailures = state.reportToleratedFailures;
    options.automatic = state.automatic;
    options.resume = state.resume;
    return options;
}

PreparationContext preparationContextFor(const ApplicationState& state) {
    PreparationContext ctx;
    ctx.kind = state.session.kind;
    ctx.oracleVersion = state.oracleVersion;
    ctx.reportToleratedFailures = state.reportToleratedFailures;
    return ctx;
}

RunAttempt prepareAndRun(ApplicationState& state, const Services& services) {
    // The name is set before connecting, so every press gets a fresh name from the clock, even one
    // that stops.
    state.logFileName = logFileNameAt(services.now());
    if (!services.connect(state)) return RunAttempt::stopped(PreparationStop::NotConnected);
    // Held until this function returns, however the run ends; asked before any question, so
    // that nobody answers for a run that cannot start.
    const db::RunLockOutcome lock = services.lockDatabase(state);
    // An interrupted wait stops the press before any holder is looked at.
    if (lock.interrupted) return RunAttempt::stopped(PreparationStop::Interrupted);
    if (lock.heldBy) {
        state.ui().showError(lockHeldText(state, *lock.heldBy));
        return RunAttempt::stopped(PreparationStop::LockHeld);
    }
    // A run that waited for the lock decides from what the one before it left.
    readDatabaseVersion(state);
    // Each confirmation asks only at its exact version; a No at either one stops the press as
    // Declined.
    if (!confirmVersion(state, QStringLiteral("2.12"), texts::versionConfirmation212()))
        return RunAttempt::stopped(PreparationStop::Declined);
    if (!confirmVersion(state, QStringLiteral("3.01U02"), texts::versionConfirmation301U02()))
        return RunAttempt::stopped(PreparationStop::Declined);
    probeIndexSpace(state);
    state.commandList = services.commandList();
    db::removeReservedRows(state.session);
    // An error that ends the run comes back inside the RunResult rather than as an exception.
    return RunAttempt::ran(
        services.runScript(state.session, state.commandList, runOptionsFrom(state), state.ui()));
}

}  // namespace qv::app
