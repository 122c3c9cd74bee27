#include "runner/ExecutaScript.h"

#include <QFileInfo>

#include "app/state/Principal.h"
#include "core/Text.h"
#include "runner/Completion.h"
#include "runner/Directives.h"
#include "runner/Execution.h"
#include "runner/Messages.h"
#include "runner/Preparation.h"
#include "runner/Reconnect.h"
#include "runner/RunState.h"

namespace qv {

namespace {

enum class RunEnd { Completed, StoppedEarly };

void startLog(Principal& frm, RunState& run, const RunEnvironment& env) {
    run.CaminhoLog = logPath(frm.iPvIdioma, frm.sPvNomeLog, env.executablePath);
    run.ArquivoLog.create(run.CaminhoLog);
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
    const dialect::TranslationTarget target{static_cast<DatabaseKind>(frm.BancoDados),
                                            frm.bPvBrovikIndices};
    dialect::SessionCatalog catalog(frm.SQLConnection, frm.SQL2);
    run.translation = env.translate(frm.SQL.commandText(), target, catalog);
    if (run.translation.failuresSilenced) frm.MostraErro = false;
    frm.ContaIndicesDB2 += run.translation.db2Renames;
    frm.SQL.setCommandText(run.translation.text);
    executeStatement(frm, run, env);
}

void periodicReconnects(Principal& frm, const RunState& run) {
    if (run.ContaComandos % 1000 == 0 && frm.BancoDados == bdDB2) reconnectDuringRun(frm);
    if (frm.ContaIndicesDB2 > 10) {
        frm.ContaIndicesDB2 = 0;
        if (frm.BancoDados == bdDB2) reconnectDuringRun(frm);
    }
}

// Refreshes the interface only when the whole percentage moves.
void advanceProgress(Principal& frm, RunState& run) {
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
    frm.SQL.setCommandText(QString());
    run.translation.tableToReorganise.clear();
    run.GuidComando.clear();
    run.InicioComando = run.LinhaAtual;

    const PreparedStatement st =
        prepareStatement(frm.StringComandos, run.LinhaAtual, preparationContext(frm));
    run.InicioComando = firstTextLine(frm.StringComandos, st.firstLine, st.lastLine);
    run.LinhaAtual = st.lastLine;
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
    run.ArquivoLog.close();
    frm.ui().setBusyCursor(false);
}

// An error ends the run: nothing is left half-done before it reaches the caller.
void tidyAfterError(Principal& frm, RunState& run, const QString& message) {
    if (run.ArquivoLog.isOpen()) {
        try {
            run.ArquivoLog.writeLine(frm.sPvMsgErro + QStringLiteral("  ") + message);
        } catch (const std::exception&) {
        }
        try {
            run.ArquivoLog.close();
        } catch (const std::exception&) {
        }
    }
    frm.ui().setBusyCursor(false);
    if (run.TransacaoLimite && frm.SQLConnection.inTransaction()) {
        try {
            frm.SQLConnection.rollback(*run.TransacaoLimite);
        } catch (const std::exception&) {
        }
    }
}

RunEnd run(Principal& frm, RunState& run, const RunEnvironment& env) {
    frm.ui().setBusyCursor(true);
    run.TotalLinhas = int(frm.StringComandos.size());
    try {
        startLog(frm, run, env);
        while (run.LinhaAtual < frm.StringComandos.size()) {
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

}  // namespace

void ExecutaScript(Principal& frm, const RunEnvironment& env) {
    RunState state;
    run(frm, state, env);
}

RunReport runScript(Principal& frm, const RunEnvironment& env) {
    RunState state;
    RunReport report;
    try {
        const RunEnd end = run(frm, state, env);
        report.outcome = end == RunEnd::StoppedEarly           ? RunOutcome::StoppedEarly
                         : state.ArquivoLog.linesWritten() > 1 ? RunOutcome::CompletedWithFailures
                                                               : RunOutcome::Completed;
    } catch (const std::exception& e) {
        report.outcome = RunOutcome::Error;
        report.error = state.MensagemErro.isEmpty() ? errorMessage(e) : state.MensagemErro;
    }
    // A log that could not be created is not named: there is nothing to read.
    if (!state.CaminhoLog.isEmpty() && QFileInfo::exists(state.CaminhoLog))
        report.logPath = QFileInfo(state.CaminhoLog).absoluteFilePath();
    return report;
}

}  // namespace qv
