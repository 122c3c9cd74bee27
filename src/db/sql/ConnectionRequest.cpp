/*
 * Turns a request into the driver name shown to the user: the system's name, with " fallback"
 * added only when the fallback driver is chosen for Oracle or SQL Server.
 */
#include "db/sql/ConnectionRequest.h"

namespace qv::db {

namespace {

QString kindName(DatabaseKind kind) {
    switch (kind) {
        case DatabaseKind::Firebird:
            return QStringLiteral("Firebird");
        case DatabaseKind::Oracle:
            return QStringLiteral("Oracle");
        case DatabaseKind::Db2:
            return QStringLiteral("DB2");
        case DatabaseKind::SqlServer:
            // SQL Server, and any value outside the listed ones, reaches the return after the
            // switch.
            break;
    }
    return QStringLiteral("SQL Server");
}

}  // namespace

QString driverLabel(const ConnectionRequest& request) {
    const bool fallback =
        request.driver == DriverChoice::Fallback &&
        (request.kind == DatabaseKind::Oracle || request.kind == DatabaseKind::SqlServer);
    return fallback ? kindName(request.kind) + QStringLiteral(" fallback") : kindName(request.kind);
}

}  // namespace qv::db
