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
    try {
        connection.open();
    } catch (const db::ConnectionLost&) {
        throw;
    } catch (const std::exception& e) {
        // Every statement after it would fail on the closed connection.
        throw db::ConnectionLost(userMessage(e));
    }
    return refused;
}

}  // namespace qv
