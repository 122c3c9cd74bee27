/*
 * Builds a ConnectionRequest from ConnectionSettings and opens the session's connection with it,
 * the settings-based counterpart of ConfiguraConexao. connectionRequest fixes the user, password
 * and host for each kind. configureConnection closes the connection, sets the kind and the
 * afterConnect hook, installs the request and opens it. openAgain gives one retry, rebuilt with
 * the fallback driver for Oracle and SQL Server, and failure messages are worded in the build
 * language's texts.
 */
#include "db/ConfigureConnection.h"

#include <QStringList>

#include "core/BuildLanguage.h"
#include "core/Error.h"
#include "core/texts/UserTexts.h"

namespace qv::db {

namespace {

const QString kFixedUser = QStringLiteral("QTV");

QString firebirdPassword(const ConnectionSettings& settings) {
    return settings.defaultFirebirdUser ? QStringLiteral("quintaref") : QStringLiteral("brisul");
}

// The database is host:database, split at its first colon; without one the host is empty.
void splitHost(ConnectionRequest& request) {
    const qsizetype colon = request.database.indexOf(QChar(':'));
    if (colon < 0) return;
    request.host = request.database.left(colon);
    request.database = request.database.mid(colon + 1);
}

void openRecordingFailure(Connection& connection, QList<ConnectionAttempt>& failedAttempts) {
    try {
        connection.open();
    } catch (const std::exception& e) {
        // Each failure keeps the driver description as the user reads it and the message rendered
        // for kBuildLanguage, then is rethrown.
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
        case DatabaseKind::SqlServer:
            // The request is rebuilt even when the first try already used the fallback driver, so
            // that case retries the same request.
            connection.request = connectionRequest(settings, DriverChoice::Fallback);
            openRecordingFailure(connection, failedAttempts);
            return;
        case DatabaseKind::Db2:
            return;
    }
}

}  // namespace

ConnectionRequest connectionRequest(const ConnectionSettings& settings, DriverChoice driver) {
    ConnectionRequest request;
    request.kind = settings.kind;
    request.driver = driver;
    request.database = settings.database;
    // Every kind starts from the settings' password; only Firebird overwrites it.
    request.password = settings.password;
    switch (settings.kind) {
        case DatabaseKind::Firebird:
            request.user = QStringLiteral("sysdba");
            request.password = firebirdPassword(settings);
            break;
        case DatabaseKind::Oracle:
            request.user = settings.oracleUser;
            break;
        case DatabaseKind::Db2:
            request.user = kFixedUser;
            break;
        case DatabaseKind::SqlServer:
            request.user = kFixedUser;
            // Only SQL Server splits the host from the database; other kinds keep any colon in the
            // database.
            splitHost(request);
            break;
    }
    return request;
}

void prepareNewConnection(DatabaseSession& session) {
    if (session.kind == DatabaseKind::SqlServer)
        session.connection.executeDirect(QStringLiteral("SET LANGUAGE 'Brazilian'"));
}

void configureConnection(DatabaseSession& session, const ConnectionSettings& settings,
                         DriverChoice driver, QList<ConnectionAttempt>& failedAttempts) {
    Connection& connection = session.connection;
    connection.close();
    // Set before opening because the afterConnect hook reads session.kind at each opening; the
    // hook holds session by reference.
    session.kind = settings.kind;
    connection.afterConnect = [&session](Connection&) { prepareNewConnection(session); };
    connection.request = connectionRequest(settings, driver);
    try {
        openRecordingFailure(connection, failedAttempts);
    } catch (const std::exception&) {
        openAgain(connection, settings, failedAttempts);
    }
}

}  // namespace qv::db
