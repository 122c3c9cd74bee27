/*
 * Runs the loaded script from its first line to its end. run creates the log, then loops over
 * processStatement until the lines are used up, an interruption arrives or a directive stops it.
 * Each ending has its own tidy-up: completeRun, stopEarly, stopInterrupted, or tidyAfterError
 * before rethrowing. processStatement prepares the statement at LinhaAtual, acts on its
 * directives, translates and executes it if taken, and advances progress. ExecutaScript turns the
 * end into an outcome, while runScript also catches the error into a RunReport with the log path.
 */
#include "runner/ExecutaScript.h"

#include <QFileInfo>

#include "app/state/Principal.h"
#include "core/Text.h"
#include "runner/Completion.h"
#include "runner/Directives.h"
#include "runner/Execution.h"
#include "runner/LimitTransaction.h"
#include "runner/Messages.h"
#include "runner/Preparation.h"
#include "runner/RunState.h"

namespace qv {

namespace {

enum class RunEnd { Completed, StoppedEarly, Interrupted };

// The run's own file: the log of a run started in the same millisecond is never replaced; the
// next millisecond's name is taken instead, and the end message names it.
void createLog(Principal& frm, RunState& run, const RunEnvironment& env) {
    for (;;) {
        // When nextLogFileName gives no further name, the run ends with a LogError naming the
        // absolute path. The end message is renamed only when it ends with the old name.
        run.CaminhoLog = logPath(frm.iPvIdioma, frm.sPvNomeLog, env.executablePath);
        if (run.ArquivoLog.create(run.CaminhoLog)) return;
        const QString next = nextLogFileName(frm.sPvNomeLog);
        if (next.isEmpty())
            throw LogError(QStringLiteral("%1: the file exists already")
                               .arg(QFileInfo(run.CaminhoLog).absoluteFilePath()));
        if (frm.sPvMsgFinalizado.endsWith(frm.sPvNomeLog))
            frm.sPvMsgFinalizado = frm.sPvMsgFinalizado.chopped(frm.sPvNomeLog.size()) + next;
        frm.sPvNomeLog = next;
    }
}

void startLog(Principal& frm, RunState& run, const RunEnvironment& env) {
    createLog(frm, run, env);
    // This header is the log's first line; outcomeOf counts it when judging failures.
    run.ArquivoLog.writeLine(frm.sPvMsgBase + QStringLiteral(": ") + frm.BaseDados +
                             QLatin1Char(' ') + frm.sPvMsgData + QStringLiteral(": ") +
                             formatLocalDateTime(env.now(), env.formats) +
                             QStringLiteral(" Script: ") + env.executablePath);
}

PreparationContext preparationContext(const Principal& frm) {
    PreparationContext ctx;
    ctx.BancoDados = frm.BancoDados;
    ctx.dPvVersaoOracle = frm.dPvVersaoOracle;
    ctx.bPvTiraTry = frm.bPvTiraTry;
    ctx.idioma = frm.iPvIdioma;
    return ctx;
}

// The translation's own effects on the run: silenced failures and the DB2 rename count.
void translateAndExecute(Principal& frm, RunState& run, const RunEnvironment& env) {
    // The cast relies on BancoDados values lining up with DatabaseKind.
    const dialect::TranslationTarget target{static_cast<DatabaseKind>(frm.BancoDados),
                                            frm.bPvBrovikIndices};
    dialect::SessionCatalog catalog(frm.SQLConnection, frm.SQL2);
    run.translation = env.translate(frm.SQL.commandText(), target, catalog);
    // processStatement sets MostraErro from the prepared statement first, so silencing here lasts
    // for this statement only.
    if (run.translation.failuresSilenced) frm.MostraErro = false;
    // The rename count accumulates across statements until periodicReconnects resets it.
    frm.ContaIndicesDB2 += run.translation.db2Renames;
    frm.SQL.setCommandText(run.translation.text);
    executeStatement(frm, run, env);
}

void periodicReconnects(Principal& frm, RunState& run) {
    // DB2 reconnects on every thousandth taken statement and after more than ten accumulated
    // renames; the rename counter is reset on every system.
    if (run.ContaComandos % 1000 == 0 && frm.BancoDados == bdDB2) reconnectForStatement(frm, run);
    if (frm.ContaIndicesDB2 > 10) {
        frm.ContaIndicesDB2 = 0;
        if (frm.BancoDados == bdDB2) reconnectForStatement(frm, run);
    }
}

// Refreshes the interface only when the whole percentage moves.
void advanceProgress(Principal& frm, RunState& run) {
    // LinhaAtual now moves past the statement's last line.
    ++run.LinhaAtual;
    const int percent = int(qint64(run.LinhaAtual) * 100 / run.TotalLinhas);
    if (percent == frm.ui().progress()) return;
    frm.ui().setProgress(percent);
    frm.ui().processEvents();
}

// Where a statement's text begins, past the blank lines assembled with it.
int firstTextLine(const QStringList& lines, int first, int last) {
    while (first < last && trim(lines.at(first)).isEmpty()) ++first;
    return first;
}

// One statement from LinhaAtual on; false when a directive stops the run.
bool processStatement(Principal& frm, RunState& run, const RunEnvironment& env) {
    frm.SQL.close();
    // State from the previous statement is cleared first, so an error during preparation is
    // reported at this statement's start.
    frm.SQL.setCommandText(QString());
    run.translation.tableToReorganise.clear();
    run.GuidComando.clear();
    run.InicioComando = run.LinhaAtual;

    const PreparedStatement st =
        prepareStatement(frm.StringComandos, run.LinhaAtual, preparationContext(frm));
    // An error is reported at the first non-blank line; run adds 1 for a 1-based number.
    run.InicioComando = firstTextLine(frm.StringComandos, st.firstLine, st.lastLine);
    run.LinhaAtual = st.lastLine;
    // Directives act even when the statement itself is not taken.
    if (!actOnDirectives(frm, run, env, st.directives)) return false;

    frm.MostraErro = st.mostraErro;
    run.GuidComando = st.guid;
    if (st.taken()) {
        ++run.ContaComandos;
        frm.SQL.setCommandText(st.text);
        translateAndExecute(frm, run, env);
    }
    periodicReconnects(frm, run);
    advanceProgress(frm, run);
    return true;
}

void stopEarly(Principal& frm, RunState& run) {
    // What ran before the stop stays executed, where a later close would roll it back.
    settleLimit(frm, run);
    run.ArquivoLog.close();
    frm.ui().setBusyCursor(false);
}

void stopInterrupted(Principal& frm, RunState& run) {
    // Unlike an early stop, an interruption rolls back the open limit transaction.
    if (limitTransactionOpen(frm, run)) rollBackLimit(frm, run);
    tellLimitRollback(frm, run);
    run.ArquivoLog.writeLine(msgExecucaoInterrompida(frm.iPvIdioma));
    run.ArquivoLog.close();
    frm.ui().setBusyCursor(false);
}

// An error ends the run: nothing is left half-done before it reaches the caller.
void tidyAfterError(Principal& frm, RunState& run, const QString& message) {
    if (limitTransactionOpen(frm, run)) rollBackLimit(frm, run);
    if (run.ArquivoLog.isOpen()) {
        // Writing and closing are guarded separately, so a log failure never replaces the error
        // being rethrown.
        try {
            run.ArquivoLog.writeLine(frm.sPvMsgErro + QStringLiteral("  ") + message);
            tellLimitRollback(frm, run);
        } catch (const std::exception&) {
        }
        try {
            run.ArquivoLog.close();
        } catch (const std::exception&) {
        }
    }
    frm.ui().setBusyCursor(false);
}

RunEnd run(Principal& frm, RunState& run, const RunEnvironment& env) {
    frm.ui().setBusyCursor(true);
    run.TotalLinhas = int(frm.StringComandos.size());
    try {
        startLog(frm, run, env);
        for (;;) {
            // The check runs before each statement, so a statement already started always
            // finishes.
            if (env.interrupted()) {
                stopInterrupted(frm, run);
                return RunEnd::Interrupted;
            }
            if (run.LinhaAtual >= frm.StringComandos.size()) break;
            if (!processStatement(frm, run, env)) {
                stopEarly(frm, run);
                return RunEnd::StoppedEarly;
            }
        }
        completeRun(frm, run);
        return RunEnd::Completed;
    } catch (const std::exception& e) {
        run.MensagemErro = msgErroExecucao(frm.iPvIdioma, e, run.InicioComando + 1);
        tidyAfterError(frm, run, run.MensagemErro);
        throw;
    }
}

RunOutcome outcomeOf(RunEnd end, const RunState& state) {
    switch (end) {
        case RunEnd::StoppedEarly:
            return RunOutcome::StoppedEarly;
        case RunEnd::Interrupted:
            return RunOutcome::Interrupted;
        case RunEnd::Completed:
            break;
    }
    // Only the header line means nothing failed; any further line gives CompletedWithFailures.
    return state.ArquivoLog.linesWritten() > 1 ? RunOutcome::CompletedWithFailures
                                               : RunOutcome::Completed;
}

}  // namespace

RunOutcome ExecutaScript(Principal& frm, const RunEnvironment& env) {
    RunState state;
    const RunEnd end = run(frm, state, env);
    return outcomeOf(end, state);
}

RunReport runScript(Principal& frm, const RunEnvironment& env) {
    RunState state;
    RunReport report;
    try {
        const RunEnd end = run(frm, state, env);
        report.outcome = outcomeOf(end, state);
    } catch (const std::exception& e) {
        report.outcome = RunOutcome::Error;
        // The message run recorded is preferred, and the exception's own message is used when
        // there is none.
        report.error = state.MensagemErro.isEmpty() ? errorMessage(e) : state.MensagemErro;
    }
    // A log that could not be created is not named: there is nothing to read.
    if (!state.CaminhoLog.isEmpty() && QFileInfo::exists(state.CaminhoLog))
        report.logPath = QFileInfo(state.CaminhoLog).absoluteFilePath();
    return report;
}

}  // namespace qv
