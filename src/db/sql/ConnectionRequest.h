#pragma once
// What a connection attempt asks for, in the terms of the database systems: the connection
// set-up decides it from the settings files, and each backend reads what its driver needs.

#include <QString>

#include "core/DatabaseKind.h"

namespace qv::db {

// Oracle and SQL Server have a second driver to fall back on; the other systems have one.
enum class DriverChoice { First, Fallback };

struct ConnectionRequest {
    DatabaseKind kind = DatabaseKind::Firebird;
    DriverChoice driver = DriverChoice::First;
    QString host;  // SQL Server only; empty for the client's default
    QString database;
    QString user;
    QString password;
    bool waitOnLocks = true;  // Firebird: a transaction waits for a locked row instead of failing
};

// "Oracle", "SQL Server fallback": the driver a request asks for, where no backend names it.
QString driverLabel(const ConnectionRequest& request);

}  // namespace qv::db
