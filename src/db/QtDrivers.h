#pragma once
// Which Qt SQL driver stands behind each driver library name of the connection set-up.

#include <QString>

#include "core/DatabaseKind.h"
#include "db/sql/Backend.h"

namespace qv::db {

struct QtDriverChoice {
    DatabaseKind kind = DatabaseKind::Firebird;
    QString qtDriver;     // "QIBASE", "QOCI", "QDB2", "QODBC"
    QString odbcDriver;   // the ODBC driver's name when qtDriver is QODBC
    QString odbcOptions;  // extra "KEY=value;" pairs for its connection string, or empty
};

// The environment variables that replace the default ODBC driver names.
inline const char* const kOdbcOracleVariable = "QV_ODBC_ORACLE";
inline const char* const kOdbcDb2Variable = "QV_ODBC_DB2";
inline const char* const kOdbcSqlServerVariable = "QV_ODBC_SQLSERVER";
inline const char* const kOdbcFreeTdsVariable = "QV_ODBC_FREETDS";
// And the ones whose text is appended to that driver's connection string (for instance
// "TrustServerCertificate=yes;Encrypt=optional").
inline const char* const kOdbcOracleOptionsVariable = "QV_ODBC_ORACLE_OPTIONS";
inline const char* const kOdbcDb2OptionsVariable = "QV_ODBC_DB2_OPTIONS";
inline const char* const kOdbcSqlServerOptionsVariable = "QV_ODBC_SQLSERVER_OPTIONS";
inline const char* const kOdbcFreeTdsOptionsVariable = "QV_ODBC_FREETDS_OPTIONS";

// Which of Qt's native drivers for Oracle and DB2 are installed. They need the vendors' SDKs to
// build, so most installations lack them; those systems are then reached through ODBC.
struct NativeDrivers {
    bool oracle = false;  // QOCI
    bool db2 = false;     // QDB2
};

// By driver library name, any case. Throws an Error for a library that names no profile.
QtDriverChoice qtDriverFor(const DriverProfile& profile, NativeDrivers native);

// "QOCI", or "QODBC with the ODBC driver "<name>"".
QString driverDescription(const QtDriverChoice& choice);

}  // namespace qv::db
