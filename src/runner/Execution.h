#pragma once
// Execution of one prepared and translated statement (held as the command text of SQL): by its
// kind, recorded in the ledger on success, reported in the log on failure, then the follow-ups
// that the translation asked for.

#include <QString>
#include <stdexcept>

namespace qv {

class Principal;
struct RunState;
struct RunEnvironment;

// The routine directive names a routine; this system has none, so every call fails.
class RoutineError : public std::runtime_error {
  public:
    explicit RoutineError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

void executeStatement(Principal& frm, RunState& run, const RunEnvironment& env);

// A reconnect that the current statement asked for ("FECHA;", a reorganisation, DB2's periodic
// ones). A refused commit of the limit transaction is told on that statement, followed by the
// rollback line; the run goes on without a limit transaction.
void reconnectForStatement(Principal& frm, RunState& run);

// The catalogue update that changes a column's nullability on InterBase/Firebird.
QString nullFlagUpdateSql(bool permiteNulo, const QString& coluna, const QString& tabela);
// Its equivalent for servers that refuse updates of their system tables.
QString alterNullabilitySql(bool permiteNulo, const QString& coluna, const QString& tabela);
// The DB2 reorganisation call.
QString reorgSql(const QString& tabela);

// True when the server's message says it refuses updates of its system tables.
bool refusesCatalogUpdate(const QString& message);

}  // namespace qv
