/*
 * Maps a connection profile's driver library name to the Qt SQL driver that serves it. Firebird
 * libraries go to QIBASE. Oracle and DB2 libraries go to the native driver when it is installed,
 * else to QODBC. SQL Server libraries go to QODBC. ODBC driver names and extra options come from
 * environment variables, with built-in default names.
 */
#include "db/QtDrivers.h"

namespace qv::db {

namespace {

// An unset variable and one set to the empty string both give the fallback name.
QString odbcName(const char* variable, const char* fallback) {
    const QString configured = qEnvironmentVariable(variable);
    return configured.isEmpty() ? QString::fromLatin1(fallback) : configured;
}

QtDriverChoice odbc(DatabaseKind kind, const char* nameVariable, const char* defaultName,
                    const char* optionsVariable) {
    return {kind, QStringLiteral("QODBC"), odbcName(nameVariable, defaultName),
            qEnvironmentVariable(optionsVariable)};
}

bool named(const DriverProfile& profile, std::initializer_list<const char*> libraries) {
    for (const char* library : libraries)
        if (profile.libraryName.compare(QLatin1String(library), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QtDriverChoice oracleOdbc() {
    return odbc(DatabaseKind::Oracle, kOdbcOracleVariable, "Oracle 21 ODBC driver",
                kOdbcOracleOptionsVariable);
}

}  // namespace

// The checks run in order and the first library match wins. For example, dbexpoda40.dll with no
// QOCI installed gives QODBC, with the name from QV_ODBC_ORACLE or else "Oracle 21 ODBC driver".
QtDriverChoice qtDriverFor(const DriverProfile& profile, NativeDrivers native) {
    if (named(profile, {"dbxfb.dll", "dbexpida40.dll"}))
        return {DatabaseKind::Firebird, QStringLiteral("QIBASE"), {}, {}};
    if (named(profile, {"dbexpoda40.dll", "dbexpoda409x.dll"})) {
        if (native.oracle) return {DatabaseKind::Oracle, QStringLiteral("QOCI"), {}, {}};
        return oracleOdbc();
    }
    if (named(profile, {"dbxora.dll"})) return oracleOdbc();
    if (named(profile, {"dbexpdb2.dll"})) {
        if (native.db2) return {DatabaseKind::Db2, QStringLiteral("QDB2"), {}, {}};
        return odbc(DatabaseKind::Db2, kOdbcDb2Variable, "IBM DB2 ODBC DRIVER",
                    kOdbcDb2OptionsVariable);
    }
    if (named(profile, {"dbexpsda40.dll", "dbexpsda409x.dll"}))
        return odbc(DatabaseKind::SqlServer, kOdbcSqlServerVariable,
                    "ODBC Driver 18 for SQL Server", kOdbcSqlServerOptionsVariable);
    if (named(profile, {"dbxmss.dll"}))
        return odbc(DatabaseKind::SqlServer, kOdbcFreeTdsVariable, "FreeTDS",
                    kOdbcFreeTdsOptionsVariable);
    throw Error(ErrorCode::NoDriverForLibrary, {profile.libraryName});
}

QString driverDescription(const QtDriverChoice& choice) {
    // A native choice carries no ODBC driver name, so it is described by the Qt driver alone.
    if (choice.odbcDriver.isEmpty()) return choice.qtDriver;
    return QStringLiteral("%1 with the ODBC driver \"%2\"").arg(choice.qtDriver, choice.odbcDriver);
}

}  // namespace qv::db
