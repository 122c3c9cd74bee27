#include "runner/Reconnect.h"

#include "app/state/Principal.h"
#include "runner/LimitTransaction.h"
#include "runner/RunState.h"

namespace qv {

std::optional<QString> reconnectDuringRun(Principal& frm, RunState& run) {
    std::optional<QString> refused;
    if (frm.SQLConnection.inTransaction()) {
        try {
            commitLimit(frm, run);
        } catch (const std::exception& e) {
            refused = errorMessage(e);
        }
    }
    frm.SQLConnection.close();
    frm.SQLConnection.open();
    return refused;
}

}  // namespace qv
