#include "runner/LimitTransaction.h"

#include "app/state/Principal.h"
#include "core/Text.h"
#include "runner/Messages.h"
#include "runner/RunState.h"

namespace qv {

bool limitTransactionOpen(Principal& frm, const RunState& run) {
    return run.TransacaoLimite && frm.SQLConnection.inTransaction();
}

void settleLimit(Principal& frm, RunState& run) {
    if (run.LimiteRegistros <= 0 || run.limitRollback != LimitRollback::None) return;
    if (!frm.SQLConnection.inTransaction()) {
        run.TransacaoLimite.reset();
        run.ArquivoLog.writeLine(implicitCommitLine());
    } else if (run.RegistrosAfetados > run.LimiteRegistros) {
        frm.SQLConnection.rollback(run.TransacaoLimite.value_or(db::Transaction{}));
        run.TransacaoLimite.reset();
        run.ArquivoLog.writeLine(limitExceededLine(run.LimiteRegistros, run.RegistrosAfetados));
    } else {
        commitLimit(frm, run);
    }
    // The next transaction counts its own rows.
    run.RegistrosAfetados = 0;
}

void beginLimit(Principal& frm, RunState& run, const QString& value) {
    settleLimit(frm, run);
    run.limitRollback = LimitRollback::None;
    if (const auto limit = tryToInt(value)) run.LimiteRegistros = *limit;
    if (run.LimiteRegistros <= 0) return;
    run.TransacaoLimite = frm.SQLConnection.startTransaction();
}

void commitLimit(Principal& frm, RunState& run) {
    try {
        frm.SQLConnection.commit(run.TransacaoLimite.value_or(db::Transaction{}));
    } catch (const std::exception&) {
        rollBackLimit(frm, run);
        throw;
    }
    run.TransacaoLimite.reset();
}

void rollBackLimit(Principal& frm, RunState& run) {
    // Asked even where a refused commit seems to have ended it: some drivers leave the server's
    // transaction open then. A lost connection cannot roll back, and nothing of it is committed
    // then either.
    try {
        frm.SQLConnection.rollback(run.TransacaoLimite.value_or(db::Transaction{}));
    } catch (const std::exception&) {
    }
    run.TransacaoLimite.reset();
    run.RegistrosAfetados = 0;
    run.limitRollback = LimitRollback::Untold;
}

void tellLimitRollback(Principal& frm, RunState& run) {
    if (run.limitRollback != LimitRollback::Untold) return;
    run.limitRollback = LimitRollback::Told;
    run.ArquivoLog.writeLine(limitRollbackLine(frm.iPvIdioma, run.LimiteRegistros));
}

}  // namespace qv
