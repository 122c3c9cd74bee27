#pragma once
// One database session: the connection and the handles that work on it. `statement` carries the
// script's statements and the start-up queries; `lookUp` the ledger, the catalog look-ups, the
// server date and the trigger recompilation, so that it never disturbs `statement`; `procedure`
// runs stored-procedure calls.

#include <memory>

#include "core/DatabaseKind.h"
#include "db/sql/Connection.h"

namespace qv::db {

struct DatabaseSession {
    explicit DatabaseSession(std::shared_ptr<BackendFactory> factory)
        : connection(std::move(factory)),
          statement(connection),
          lookUp(connection),
          procedure(connection) {}
    DatabaseSession(const DatabaseSession&) = delete;
    DatabaseSession& operator=(const DatabaseSession&) = delete;

    DatabaseKind kind = DatabaseKind::Firebird;
    Connection connection;
    DataSet statement;
    DataSet lookUp;
    StoredProc procedure;
};

}  // namespace qv::db
