#include "db/QtDrivers.h"

namespace qv::db {

namespace {

QString odbcName(const char* variable, const char* fallback) {
    const QString configured = qEnvironmentVariable(variable);
    return configured.isEmpty() ? QString::fromLatin1(fallback) : configured;
}

QtDriverChoice odbc(DatabaseKind kind, const char* nameVariable, const char* defaultName,
                    const char* optionsVariable) {
    return {kind, QStringLiteral("QODBC"), odbcName(nameVariable, defaultName),
            qEnvironmentVariable(optionsVariable)};
}

QtDriverChoice native(DatabaseKind kind, const char* qtDriver) {
    return {kind, QString::fromLatin1(qtDriver), {}, {}};
}

QtDriverChoice oracleDriver(DriverChoice driver, NativeDrivers installed) {
    if (driver == DriverChoice::First && installed.oracle)
        return native(DatabaseKind::Oracle, "QOCI");
    return odbc(DatabaseKind::Oracle, kOdbcOracleVariable, "Oracle 21 ODBC driver",
                kOdbcOracleOptionsVariable);
}

QtDriverChoice db2Driver(NativeDrivers installed) {
    if (installed.db2) return native(DatabaseKind::Db2, "QDB2");
    return odbc(DatabaseKind::Db2, kOdbcDb2Variable, "IBM DB2 ODBC DRIVER",
                kOdbcDb2OptionsVariable);
}

QtDriverChoice sqlServerDriver(DriverChoice driver) {
    if (driver == DriverChoice::First)
        return odbc(DatabaseKind::SqlServer, kOdbcSqlServerVariable,
                    "ODBC Driver 18 for SQL Server", kOdbcSqlServerOptionsVariable);
    return odbc(DatabaseKind::SqlServer, kOdbcFreeTdsVariable, "FreeTDS",
                kOdbcFreeTdsOptionsVariable);
}

QString braced(const QString& value) {
    QString out = value;
    out.replace(QChar('}'), QStringLiteral("}}"));
    return QChar('{') + out + QChar('}');
}

// Blanks and separators at either end are dropped: the string's own ";" goes between.
QString trimmedOptions(const QString& options) {
    qsizetype first = 0, last = options.size();
    const auto separator = [&](qsizetype i) {
        return options.at(i).isSpace() || options.at(i) == QChar(';');
    };
    while (first < last && separator(first)) ++first;
    while (last > first && separator(last - 1)) --last;
    return options.mid(first, last - first);
}

QString odbcDatabase(DatabaseKind kind, const ConnectionRequest& request) {
    switch (kind) {
        case DatabaseKind::Oracle:
            return QStringLiteral("DBQ=%1;").arg(braced(request.database));
        case DatabaseKind::SqlServer:
            return QStringLiteral("SERVER=%1;DATABASE=%2;")
                .arg(braced(request.host), braced(request.database));
        case DatabaseKind::Db2:
        case DatabaseKind::Firebird:
            break;
    }
    return QStringLiteral("DATABASE=%1;").arg(braced(request.database));
}

}  // namespace

QtDriverChoice qtDriverFor(const ConnectionRequest& request, NativeDrivers installed) {
    switch (request.kind) {
        case DatabaseKind::Oracle:
            return oracleDriver(request.driver, installed);
        case DatabaseKind::Db2:
            return db2Driver(installed);
        case DatabaseKind::SqlServer:
            return sqlServerDriver(request.driver);
        case DatabaseKind::Firebird:
            break;
    }
    return native(DatabaseKind::Firebird, "QIBASE");
}

QString driverDescription(const QtDriverChoice& choice) {
    if (choice.odbcDriver.isEmpty()) return choice.qtDriver;
    return QStringLiteral("%1 with the ODBC driver \"%2\"").arg(choice.qtDriver, choice.odbcDriver);
}

QString odbcConnectionString(const QtDriverChoice& choice, const ConnectionRequest& request) {
    QString text = QStringLiteral("DRIVER=%1;").arg(braced(choice.odbcDriver)) +
                   odbcDatabase(choice.kind, request);
    // Braced here: Qt would append them bare, and a ";" in a password would start a new key.
    text += QStringLiteral("UID=%1;PWD=%2;").arg(braced(request.user), braced(request.password));
    const QString options = trimmedOptions(choice.odbcOptions);
    return options.isEmpty() ? text : text + options + QChar(';');
}

}  // namespace qv::db
