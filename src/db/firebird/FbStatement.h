#pragma once
// One statement run on an attachment inside a transaction, through the client library.

#include <ibase.h>

#include "db/sql/Backend.h"

namespace qv::db::firebird {

// Prepares, binds the named parameters, executes and fetches every row. Row count: 0 for a
// query, affected rows for DML and procedure calls, -1 for everything else (DDL).
// A statement that ends the transaction (COMMIT) leaves *tr at 0.
ResultSet executeStatement(isc_db_handle* db, isc_tr_handle* tr, const QString& sql,
                           const Params& params);

// Sent as it is, without prepare or parameters.
void executeImmediate(isc_db_handle* db, isc_tr_handle* tr, const QString& sql);

}  // namespace qv::db::firebird
