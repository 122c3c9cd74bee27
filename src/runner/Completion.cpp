#include "runner/Completion.h"

#include <QFileInfo>

#include "app/state/Principal.h"
#include "runner/LimitTransaction.h"
#include "runner/Reconnect.h"
#include "runner/RunState.h"

namespace qv {

namespace {

void reconnect(Principal& frm, RunState& run) {
    if (frm.BancoDados != bdInterbase && frm.BancoDados != bdDB2) return;
    // The limit is settled by now; a refusal here ends the run like any failed commit.
    if (const auto refused = reconnectDuringRun(frm, run)) throw db::DbError(*refused);
}

void recompileOracleTriggers(Principal& frm) {
    if (frm.BancoDados != bdOracle) return;
    frm.SQL.close();
    frm.SQL.setCommandText(invalidTriggersSql());
    frm.SQL.open();
    while (!frm.SQL.eof()) {
        try {
            frm.SQL2.close();
            frm.SQL2.setCommandText(frm.SQL.fieldByNumber(0).asString());
            frm.SQL2.execSQL();
        } catch (const std::exception&) {
        }
        frm.SQL.next();
    }
}

void openLogForUser(Principal& frm, const RunState& run) {
    if (frm.iPvIdioma != 2 || !QFileInfo::exists(run.CaminhoLog)) return;
    if (frm.ui().openTextFile(run.CaminhoLog)) return;
    frm.ui().showError(frm.sPvMsgErroAbrirLog);
    throw OpenLogError(frm.sPvMsgErroAbrirLog);
}

}  // namespace

QString invalidTriggersSql() {
    return QStringLiteral(
        "SELECT 'alter trigger ' ||  object_name || ' compile' FROM   user_objects WHERE  status = "
        "'INVALID' and    object_type = 'TRIGGER' ORDER BY object_type, object_name");
}

void completeRun(Principal& frm, RunState& run) {
    settleLimit(frm, run);
    reconnect(frm, run);
    recompileOracleTriggers(frm);
    frm.ui().clearStatement();
    frm.ui().setBusyCursor(false);
    if (!frm.ModoAutomatico) frm.ui().showMessage(frm.sPvMsgFinalizado);
    run.ArquivoLog.close();
    openLogForUser(frm, run);
}

}  // namespace qv
