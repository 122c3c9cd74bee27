/*
 * Runs SQL through one named Qt SQL connection per backend. open registers that connection under a
 * fresh name and opens it. Statements, procedure calls and transactions all reach it through
 * database(), which throws once it is closed. close rolls back a transaction left open, and
 * release then removes the named connection. Driver failures become Errors, with lost connections
 * told apart from refusals.
 */
#include "db/QtSqlBackend.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include "core/Text.h"
#include "db/ConnectionLoss.h"

namespace qv::db {

namespace {

// Joins the server's and the driver's messages, one per line, and drops whichever is blank after
// trimming.
QString failureText(const QSqlError& error) {
    const QString database = error.databaseText().trimmed();
    const QString driver = error.driverText().trimmed();
    if (database.isEmpty()) return driver;
    if (driver.isEmpty()) return database;
    return database + QChar('\n') + driver;
}

// A lost connection is told apart from a statement that the server refused.
[[noreturn]] void raise(DatabaseKind kind, const QSqlError& error) {
    const QString text = failureText(error);
    if (losesConnection(kind, error.nativeErrorCode(), text))
        throw Error(ErrorCode::ConnectionLost, {text});
    throw systemError(text);
}

// A statement that is not a SELECT reports only rowsAffected. A SELECT gives the column names and
// every row read forward, each row a list of values in column order.
ResultSet collect(QSqlQuery& query) {
    ResultSet result;
    if (!query.isSelect()) {
        result.rowsAffected = query.numRowsAffected();
        return result;
    }
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i) result.columns << record.fieldName(i);
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < record.count(); ++i) row << query.value(i);
        result.rows << row;
    }
    result.rowsAffected = 0;  // rows read are not rows affected
    return result;
}

}  // namespace

QtSqlBackend::~QtSqlBackend() {
    try {
        close();
    } catch (const Error&) {
    }
}

void QtSqlBackend::open(const ConnectionRequest& request) {
    close();
    if (!QSqlDatabase::isDriverAvailable(choice_.qtDriver))
        throw Error(ErrorCode::QtDriverNotInstalled, {choice_.qtDriver});
    // Qt keys connections by name across the process, so a fresh UUID keeps this connection apart
    // from any other backend's.
    connectionName_ = QStringLiteral("qv-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    db_ = QSqlDatabase::addDatabase(choice_.qtDriver, connectionName_);
    // For QODBC the request is folded into one connection string with the choice's ODBC driver and
    // options. Other drivers take the database, user and password separately.
    if (choice_.qtDriver == QLatin1String("QODBC")) {
        db_.setDatabaseName(odbcConnectionString(choice_, request));
    } else {
        db_.setDatabaseName(request.database);
        db_.setUserName(request.user);
        db_.setPassword(request.password);
    }
    if (!db_.open()) {
        // The connection set-up names the driver beside the message.
        const QString error = failureText(db_.lastError());
        // The message is read first because release replaces db_, and its lastError goes with it.
        release();
        throw systemError(error);
    }
}

void QtSqlBackend::close() {
    if (inTransaction_ && db_.isOpen()) db_.rollback();
    inTransaction_ = false;
    release();
}

// Returns at once when no connection is registered, so repeated closes do nothing. db_ is reset
// before removeDatabase so that no handle to the named connection remains when Qt removes it.
void QtSqlBackend::release() {
    if (connectionName_.isEmpty()) return;
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
    connectionName_.clear();
}

bool QtSqlBackend::isOpen() const {
    return !connectionName_.isEmpty() && db_.isOpen();
}

QSqlDatabase& QtSqlBackend::database() {
    if (!isOpen()) throw Error(ErrorCode::ConnectionClosed);
    return db_;
}

ResultSet QtSqlBackend::execute(const QString& sql, const Params& params) {
    QSqlQuery query(database());
    query.setForwardOnly(true);
    bool ok = false;
    // Without parameters the text runs as is. With them it is prepared, and each name is bound
    // with a leading colon, so a parameter named ID fills :ID. A failed prepare still binds but
    // skips exec.
    if (params.isEmpty()) {
        ok = query.exec(sql);
    } else {
        ok = query.prepare(sql);
        for (const auto& [name, value] : params) query.bindValue(QChar(':') + name, value);
        ok = ok && query.exec();
    }
    if (!ok) raise(choice_.kind, query.lastError());
    return collect(query);
}

void QtSqlBackend::executeDirect(const QString& sql) {
    execute(sql, {});
}

void QtSqlBackend::callProcedure(const QString& name) {
    const QString procedure = trim(name);
    switch (choice_.kind) {
        case DatabaseKind::Oracle:
            execute(QStringLiteral("BEGIN %1; END;").arg(procedure), {});
            return;
        case DatabaseKind::SqlServer:
            execute(QStringLiteral("EXEC ") + procedure, {});
            return;
        case DatabaseKind::Db2:
        case DatabaseKind::Firebird:
            execute(QStringLiteral("CALL ") + procedure, {});
            return;
    }
}

QString QtSqlBackend::trivialQuery() const {
    switch (choice_.kind) {
        case DatabaseKind::Oracle:
            return QStringLiteral("SELECT 1 FROM DUAL");
        case DatabaseKind::Db2:
            return QStringLiteral("VALUES 1");
        case DatabaseKind::SqlServer:
        case DatabaseKind::Firebird:
            break;
    }
    return Backend::trivialQuery();
}

bool QtSqlBackend::supportsTransactions() const {
    return isOpen() && db_.driver()->hasFeature(QSqlDriver::Transactions);
}

void QtSqlBackend::beginTransaction() {
    if (!database().transaction()) raise(choice_.kind, db_.lastError());
    inTransaction_ = true;
}

// The flag is cleared first, so it ends false whether the commit succeeds or is refused and rolled
// back below.
void QtSqlBackend::commit() {
    inTransaction_ = false;
    if (database().commit()) return;
    const QSqlError error = db_.lastError();
    // The drivers keep the transaction open after a refused commit (and ODBC keeps autocommit
    // off): everything after it would join a transaction that nobody ends.
    db_.rollback();
    raise(choice_.kind, error);
}

void QtSqlBackend::rollback() {
    inTransaction_ = false;
    if (!database().rollback()) raise(choice_.kind, db_.lastError());
}

}  // namespace qv::db
