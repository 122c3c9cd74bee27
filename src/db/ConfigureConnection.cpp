#include "db/ConfigureConnection.h"

#include <QStringList>

#include "core/BuildLanguage.h"
#include "core/Error.h"
#include "core/texts/UserTexts.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace qv::db {

namespace {

const QString kFirstOracle = QStringLiteral("dbexpoda40.dll");
const QString kFirstSqlServer = QStringLiteral("dbexpsda40.dll");

DriverProfile firebirdRow() {
    return {QStringLiteral("Firebird"), QStringLiteral("FBConnection"),
            QStringLiteral("getSQLDriverINTERBASE"), QStringLiteral("dbxfb.dll"),
            QStringLiteral("fbclient.dll")};
}

DriverProfile oracleFirstRow() {
    return {QStringLiteral("DevartOracle"), QStringLiteral("Devart Oracle"),
            QStringLiteral("getSQLDriverORA"),
            usesWindows9xDrivers() ? QStringLiteral("dbexpoda409x.dll") : kFirstOracle,
            QStringLiteral("oci.dll")};
}

DriverProfile oracleSecondRow() {
    return {QStringLiteral("ORACLE"), QStringLiteral("ORACLE"),
            QStringLiteral("getSQLDriverORACLE"), QStringLiteral("dbxora.dll"),
            QStringLiteral("OCI.DLL")};
}

DriverProfile db2Row() {
    return {QStringLiteral("DB2"), QStringLiteral("DB2"), QStringLiteral("getSQLDriverDB2"),
            QStringLiteral("dbexpdb2.dll"), QStringLiteral("db2cli.DLL")};
}

DriverProfile sqlServerFirstRow() {
    return {QStringLiteral("DevartSQLServer"), QStringLiteral("Devart SQL Server"),
            QStringLiteral("getSQLDriverSQLServer"),
            usesWindows9xDrivers() ? QStringLiteral("dbexpsda409x.dll") : kFirstSqlServer,
            QStringLiteral("sqloledb.dll")};
}

DriverProfile sqlServerSecondRow() {
    return {QStringLiteral("MSSQL"), QStringLiteral("MSSQLConnection"),
            QStringLiteral("getSQLDriverMSSQL"), QStringLiteral("dbxmss.dll"),
            QStringLiteral("sqlncli10.dll")};
}

QStringList firebirdLines(const ConnectionSettings& settings) {
    return {
        QStringLiteral("EnableBCD=False"),
        QStringLiteral("BlobSize=-1"),
        QStringLiteral("CommitRetain=False"),
        QStringLiteral("LocaleCode=0000"),
        QStringLiteral("RoleName=RoleName"),
        QStringLiteral("IsolationLevel=ReadCommited"),
        QStringLiteral("WaitOnLocks=True"),
        QStringLiteral("SQLDialect=3"),
        QStringLiteral("VendorLib=fbclient.dll"),
        QStringLiteral("DataBase=") + settings.database,
        QStringLiteral("User_Name=sysdba"),
        QStringLiteral("Password=") + (settings.defaultFirebirdUser ? QStringLiteral("quintaref")
                                                                    : QStringLiteral("brisul"))};
}

QStringList oracleLines(const ConnectionSettings& settings) {
    return {QStringLiteral("BlobSize=-1"), QStringLiteral("Oracle TransIsolation=ReadCommited"),
            QStringLiteral("DataBase=") + settings.database,
            QStringLiteral("User_Name=") + settings.oracleUser,
            QStringLiteral("Password=") + settings.password};
}

QStringList db2Lines(const ConnectionSettings& settings) {
    return {QStringLiteral("BlobSize=-1"), QStringLiteral("DataBase=") + settings.database,
            QStringLiteral("User_Name=QTV"), QStringLiteral("Password=") + settings.password};
}

// The database is host:database, split at its first colon; without one the host is empty.
QStringList sqlServerLines(const ConnectionSettings& settings) {
    const qsizetype colon = settings.database.indexOf(QChar(':'));
    const QString host = colon < 0 ? QString() : settings.database.left(colon);
    const QString database = colon < 0 ? settings.database : settings.database.mid(colon + 1);
    return {QStringLiteral("BlobSize=-1"),
            QStringLiteral("HostName=") + host,
            QStringLiteral("DataBase=") + database,
            QStringLiteral("User_Name=QTV"),
            QStringLiteral("Password=") + settings.password,
            QStringLiteral("ErrorResourceFile="),
            QStringLiteral("LocaleCode=0000"),
            QStringLiteral("MSSQL TransIsolation=ReadCommited"),
            QStringLiteral("OS Authentication=False")};
}

void setRow(Connection& connection, const DriverProfile& row, const QStringList& lines) {
    connection.profile = row;
    connection.params = lines;
}

void fillForKind(Connection& connection, const ConnectionSettings& settings,
                 const QString& driverLibrary) {
    switch (settings.kind) {
        case DatabaseKind::Firebird:
            setRow(connection, firebirdRow(), firebirdLines(settings));
            return;
        case DatabaseKind::Oracle:
            setRow(connection, driverLibrary == kFirstOracle ? oracleFirstRow() : oracleSecondRow(),
                   oracleLines(settings));
            return;
        case DatabaseKind::Db2:
            setRow(connection, db2Row(), db2Lines(settings));
            return;
        case DatabaseKind::SqlServer:
            setRow(connection,
                   driverLibrary == kFirstSqlServer ? sqlServerFirstRow() : sqlServerSecondRow(),
                   sqlServerLines(settings));
            return;
    }
}

void openRecordingFailure(Connection& connection, QList<ConnectionAttempt>& failedAttempts) {
    try {
        connection.open();
    } catch (const std::exception& e) {
        failedAttempts.append(
            {connection.driverDescription(), userMessage(e, texts::userTexts(kBuildLanguage))});
        throw;
    }
}

// The second attempt after a failed opening; DB2 has none and drops the failure.
void openAgain(Connection& connection, const ConnectionSettings& settings,
               QList<ConnectionAttempt>& failedAttempts) {
    switch (settings.kind) {
        case DatabaseKind::Firebird:
            openRecordingFailure(connection, failedAttempts);
            return;
        case DatabaseKind::Oracle:
            setRow(connection, oracleSecondRow(), oracleLines(settings));
            openRecordingFailure(connection, failedAttempts);
            return;
        case DatabaseKind::SqlServer:
            setRow(connection, sqlServerSecondRow(), sqlServerLines(settings));
            openRecordingFailure(connection, failedAttempts);
            return;
        case DatabaseKind::Db2:
            return;
    }
}

}  // namespace

bool usesWindows9xDrivers() {
#ifdef Q_OS_WIN
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = 276;
#ifdef _MSC_VER
#pragma warning(suppress : 4996)  // deprecated, and still the one that tells 95 from 98
#endif
    if (!GetVersionExW(&info)) return false;
    return info.dwPlatformId == 1 && (info.dwMinorVersion == 0 || info.dwMinorVersion == 10);
#else
    return false;
#endif
}

void prepareNewConnection(DatabaseSession& session) {
    if (session.kind == DatabaseKind::SqlServer)
        session.connection.executeDirect(QStringLiteral("SET LANGUAGE 'Brazilian'"));
}

void configureConnection(DatabaseSession& session, const ConnectionSettings& settings,
                         const QString& driverLibrary, QList<ConnectionAttempt>& failedAttempts) {
    Connection& connection = session.connection;
    connection.close();
    session.kind = settings.kind;
    // No driver configuration files and no login prompt exist in this layer to switch off.
    connection.afterConnect = [&session](Connection&) { prepareNewConnection(session); };
    fillForKind(connection, settings, driverLibrary);
    try {
        openRecordingFailure(connection, failedAttempts);
    } catch (const std::exception&) {
        openAgain(connection, settings, failedAttempts);
    }
}

}  // namespace qv::db
