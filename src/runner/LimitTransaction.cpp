#include "runner/LimitTransaction.h"

#include "core/Text.h"
#include "core/texts/UserTexts.h"
#include "runner/RunState.h"

namespace qv {

bool limitTransactionOpen(const RunState& run) {
    return run.limitTransaction && run.session.connection.inTransaction();
}

void countRows(RunState& run, qint64 rows) {
    run.affectedRows += rows;
}

void settleLimit(RunState& run) {
    if (run.rowLimit <= 0 || run.limitRollback != LimitRollback::None) return;
    db::Connection& connection = run.session.connection;
    if (!connection.inTransaction()) {
        run.limitTransaction.reset();
        run.log.writeLine(texts::implicitCommitLine());
    } else if (run.affectedRows > run.rowLimit) {
        connection.rollback(run.limitTransaction.value_or(db::Transaction{}));
        run.limitTransaction.reset();
        run.log.writeLine(texts::limitExceededLine(run.rowLimit, run.affectedRows));
    } else {
        commitLimit(run);
    }
    // The next transaction counts its own rows.
    run.affectedRows = 0;
}

void beginLimit(RunState& run, const QString& value) {
    settleLimit(run);
    run.limitRollback = LimitRollback::None;
    if (const auto limit = tryToInt(value)) run.rowLimit = *limit;
    if (run.rowLimit <= 0) return;
    run.limitTransaction = run.session.connection.startTransaction();
}

void commitLimit(RunState& run) {
    try {
        run.session.connection.commit(run.limitTransaction.value_or(db::Transaction{}));
    } catch (const std::exception&) {
        rollBackLimit(run);
        throw;
    }
    run.limitTransaction.reset();
}

void rollBackLimit(RunState& run) {
    // Asked even where a refused commit seems to have ended it: some drivers leave the server's
    // transaction open then. A lost connection cannot roll back, and nothing of it is committed
    // then either.
    try {
        run.session.connection.rollback(run.limitTransaction.value_or(db::Transaction{}));
    } catch (const std::exception&) {
    }
    run.limitTransaction.reset();
    run.affectedRows = 0;
    run.limitRollback = LimitRollback::Untold;
}

void tellLimitRollback(RunState& run) {
    if (run.limitRollback != LimitRollback::Untold) return;
    run.limitRollback = LimitRollback::Told;
    run.log.writeLine(texts::limitRolledBackLine(run.options.texts, run.rowLimit));
}

}  // namespace qv
