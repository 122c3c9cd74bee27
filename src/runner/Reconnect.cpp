#include "runner/Reconnect.h"

#include "runner/LimitTransaction.h"
#include "runner/RunState.h"

namespace qv {

std::optional<QString> reconnectDuringRun(RunState& run) {
    std::optional<QString> refused;
    db::Connection& connection = run.session.connection;
    if (connection.inTransaction()) {
        try {
            commitLimit(run);
        } catch (const std::exception& e) {
            refused = userMessage(e);
        }
    }
    connection.close();
    connection.open();
    return refused;
}

}  // namespace qv
