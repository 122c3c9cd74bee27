/*
 * Fills frm.SQLConnection with a driver profile and connection parameters for the Principal's
 * database kind, then opens it, retrying once. fillForKind picks the profile from BancoDados and,
 * for Oracle and SQL Server, from whether DriverBanco equals the first-choice library name.
 * openRecordingFailure opens the connection and logs each failure into the caller's list before
 * rethrowing. ConfiguraConexao closes the connection, installs the afterConnect hook, fills it and
 * opens it; on failure, openAgain swaps Oracle and SQL Server to their second-choice rows and
 * tries once more.
 */
#include <QStringList>

#include "db/ConectaBanco.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace qv {

namespace {

// DriverBanco is compared with these names, so ConectaBanco must set it to exactly these strings
// to get the first-choice rows.
const QString kFirstOracle = QStringLiteral("dbexpoda40.dll");
const QString kFirstSqlServer = QStringLiteral("dbexpsda40.dll");

db::DriverProfile firebirdRow() {
    return {QStringLiteral("Firebird"), QStringLiteral("FBConnection"),
            QStringLiteral("getSQLDriverINTERBASE"), QStringLiteral("dbxfb.dll"),
            QStringLiteral("fbclient.dll")};
}

// When UsaDriver409x is true the row names the 409x library instead, yet fillForKind still chooses
// this row by comparing DriverBanco with kFirstOracle.
db::DriverProfile oracleFirstRow() {
    return {QStringLiteral("DevartOracle"), QStringLiteral("Devart Oracle"),
            QStringLiteral("getSQLDriverORA"),
            UsaDriver409x() ? QStringLiteral("dbexpoda409x.dll") : kFirstOracle,
            QStringLiteral("oci.dll")};
}

db::DriverProfile oracleSecondRow() {
    return {QStringLiteral("ORACLE"), QStringLiteral("ORACLE"),
            QStringLiteral("getSQLDriverORACLE"), QStringLiteral("dbxora.dll"),
            QStringLiteral("OCI.DLL")};
}

db::DriverProfile db2Row() {
    return {QStringLiteral("DB2"), QStringLiteral("DB2"), QStringLiteral("getSQLDriverDB2"),
            QStringLiteral("dbexpdb2.dll"), QStringLiteral("db2cli.DLL")};
}

db::DriverProfile sqlServerFirstRow() {
    return {QStringLiteral("DevartSQLServer"), QStringLiteral("Devart SQL Server"),
            QStringLiteral("getSQLDriverSQLServer"),
            UsaDriver409x() ? QStringLiteral("dbexpsda409x.dll") : kFirstSqlServer,
            QStringLiteral("sqloledb.dll")};
}

db::DriverProfile sqlServerSecondRow() {
    return {QStringLiteral("MSSQL"), QStringLiteral("MSSQLConnection"),
            QStringLiteral("getSQLDriverMSSQL"), QStringLiteral("dbxmss.dll"),
            QStringLiteral("sqlncli10.dll")};
}

// UsuarioPadraoFirebird chooses between the two fixed sysdba passwords; SenhadoBanco is not used
// for Firebird.
QStringList firebirdLines(const Principal& frm) {
    return {QStringLiteral("EnableBCD=False"),
            QStringLiteral("BlobSize=-1"),
            QStringLiteral("CommitRetain=False"),
            QStringLiteral("LocaleCode=0000"),
            QStringLiteral("RoleName=RoleName"),
            QStringLiteral("IsolationLevel=ReadCommited"),
            QStringLiteral("WaitOnLocks=True"),
            QStringLiteral("SQLDialect=3"),
            QStringLiteral("VendorLib=fbclient.dll"),
            QStringLiteral("DataBase=") + frm.BaseDados,
            QStringLiteral("User_Name=sysdba"),
            QStringLiteral("Password=") + (frm.UsuarioPadraoFirebird ? QStringLiteral("quintaref")
                                                                     : QStringLiteral("brisul"))};
}

QStringList oracleLines(const Principal& frm) {
    return {QStringLiteral("BlobSize=-1"), QStringLiteral("Oracle TransIsolation=ReadCommited"),
            QStringLiteral("DataBase=") + frm.BaseDados,
            QStringLiteral("User_Name=") + frm.sPvUsuarioOracle,
            QStringLiteral("Password=") + frm.SenhadoBanco};
}

QStringList db2Lines(const Principal& frm) {
    return {QStringLiteral("BlobSize=-1"), QStringLiteral("DataBase=") + frm.BaseDados,
            QStringLiteral("User_Name=QTV"), QStringLiteral("Password=") + frm.SenhadoBanco};
}

// BaseDados is host:database, split at its first colon; without one the host is empty.
QStringList sqlServerLines(const Principal& frm) {
    // For "srv:base" the host is "srv" and the database "base"; "a:b:c" gives host "a" and
    // database "b:c"; "base" alone gives an empty host.
    const qsizetype colon = frm.BaseDados.indexOf(QChar(':'));
    const QString host = colon < 0 ? QString() : frm.BaseDados.left(colon);
    const QString database = colon < 0 ? frm.BaseDados : frm.BaseDados.mid(colon + 1);
    return {QStringLiteral("BlobSize=-1"),
            QStringLiteral("HostName=") + host,
            QStringLiteral("DataBase=") + database,
            QStringLiteral("User_Name=QTV"),
            QStringLiteral("Password=") + frm.SenhadoBanco,
            QStringLiteral("ErrorResourceFile="),
            QStringLiteral("LocaleCode=0000"),
            QStringLiteral("MSSQL TransIsolation=ReadCommited"),
            QStringLiteral("OS Authentication=False")};
}

// Replaces both the profile and the whole parameter list, so nothing from a previous kind or
// driver carries over.
void setRow(Principal& frm, const db::DriverProfile& row, const QStringList& lines) {
    frm.SQLConnection.profile = row;
    frm.SQLConnection.params.clear();
    frm.SQLConnection.params = lines;
}

// A kind outside the four leaves the connection's previous profile and parameters in place.
void fillForKind(Principal& frm) {
    if (frm.BancoDados == bdInterbase) setRow(frm, firebirdRow(), firebirdLines(frm));
    if (frm.BancoDados == bdOracle)
        setRow(frm, frm.DriverBanco == kFirstOracle ? oracleFirstRow() : oracleSecondRow(),
               oracleLines(frm));
    if (frm.BancoDados == bdDB2) setRow(frm, db2Row(), db2Lines(frm));
    if (frm.BancoDados == bdSQLServer)
        setRow(frm, frm.DriverBanco == kFirstSqlServer ? sqlServerFirstRow() : sqlServerSecondRow(),
               sqlServerLines(frm));
}

// Records the driver description and message only when a list is given, then rethrows so the
// caller still sees the failure.
void openRecordingFailure(Principal& frm, QList<ConnectionAttempt>* failedAttempts) {
    try {
        frm.SQLConnection.open();
    } catch (const std::exception& e) {
        if (failedAttempts)
            failedAttempts->append({frm.SQLConnection.driverDescription(), db::errorMessage(e)});
        throw;
    }
}

// The second attempt after a failed opening; DB2 has none and drops the failure.
void openAgain(Principal& frm, QList<ConnectionAttempt>* failedAttempts) {
    // Oracle and SQL Server move to the second-choice row whatever DriverBanco was, so a run that
    // started on that row retries the same one. Firebird retries unchanged. Any other kind, DB2
    // included, returns without rethrowing.
    switch (frm.BancoDados) {
        case bdInterbase:
            openRecordingFailure(frm, failedAttempts);
            return;
        case bdOracle:
            setRow(frm, oracleSecondRow(), oracleLines(frm));
            openRecordingFailure(frm, failedAttempts);
            return;
        case bdSQLServer:
            setRow(frm, sqlServerSecondRow(), sqlServerLines(frm));
            openRecordingFailure(frm, failedAttempts);
            return;
        default:
            return;
    }
}

}  // namespace

bool UsaDriver409x() {
#ifdef Q_OS_WIN
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = 276;
#ifdef _MSC_VER
#pragma warning(suppress : 4996)  // deprecated, and still the one that tells 95 from 98
#endif
    // A failed version query counts as a newer system.
    if (!GetVersionExW(&info)) return false;
    return info.dwPlatformId == 1 && (info.dwMinorVersion == 0 || info.dwMinorVersion == 10);
#else
    return false;
#endif
}

// Runs on every opening through the afterConnect hook, reading the kind at that moment.
void SQLConnectionAfterConnect(Principal& frm) {
    if (frm.BancoDados == bdSQLServer)
        frm.SQLConnection.executeDirect(QStringLiteral("SET LANGUAGE 'Brazilian'"));
}

void ConfiguraConexao(Principal& frm, QList<ConnectionAttempt>* failedAttempts) {
    frm.SQLConnection.close();
    // No driver configuration files and no login prompt exist in this layer to switch off.
    frm.SQLConnection.afterConnect = [&frm](db::Connection&) { SQLConnectionAfterConnect(frm); };
    fillForKind(frm);
    try {
        openRecordingFailure(frm, failedAttempts);
    } catch (const std::exception&) {
        // A failure inside openAgain propagates to the caller; DB2's does not.
        openAgain(frm, failedAttempts);
    }
}

}  // namespace qv
