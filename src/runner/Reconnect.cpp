/*
 * Commits an open transaction through commitLimit, then closes and reopens the connection. A
 * refused commit does not stop the reopen; its message is returned instead of thrown. A failed
 * reopen always throws ConnectionLost.
 */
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
            refused = userMessage(e, run.options.texts);
        }
    }
    connection.close();
    try {
        connection.open();
    } catch (const std::exception& e) {
        // An error that is already ConnectionLost is rethrown as it is, so its message is not
        // wrapped twice.
        if (hasCode(e, ErrorCode::ConnectionLost)) throw;
        // Every statement after it would fail on the closed connection.
        throw Error(ErrorCode::ConnectionLost, {userMessage(e, run.options.texts)});
    }
    return refused;
}

}  // namespace qv
