#include "db/firebird/FirebirdBackend.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QUuid>
#include <mutex>

#include "core/Text.h"
#include "db/firebird/FbProbe.h"
#include "db/firebird/FbStatement.h"
#include "db/firebird/FbStatus.h"
#include "db/firebird/FirebirdLock.h"

namespace qv::db::firebird {

namespace {

const QString kQtDriver = QStringLiteral("QIBASE");

// Commits; when the engine refuses (DDL checked at commit time), rolls the transaction back so
// that it holds no lock, and reports the refusal.
void commitOrRollBack(isc_tr_handle* tr) {
    if (!*tr) return;  // a COMMIT or ROLLBACK statement already ended it
    ISC_STATUS_ARRAY status;
    isc_commit_transaction(status, tr);
    if (!failed(status)) return;
    ISC_STATUS_ARRAY ignored;
    isc_rollback_transaction(ignored, tr);
    raise(status);
}

void rollBackQuietly(isc_tr_handle* tr) {
    if (!*tr) return;
    ISC_STATUS_ARRAY ignored;
    isc_rollback_transaction(ignored, tr);
}

// The process's attachments by database, for breaking them off together: a server that the run's
// connection cannot reach is out of reach of the others too (the run lock's would hang on close).
struct Attachments {
    std::mutex mutex;
    std::vector<std::pair<QString, isc_db_handle>> open;
};

Attachments& attachments() {
    static Attachments all;
    return all;
}

void enlist(const QString& database, isc_db_handle db) {
    Attachments& all = attachments();
    std::lock_guard lock(all.mutex);
    all.open.emplace_back(database, db);
}

void strike(isc_db_handle db) {
    Attachments& all = attachments();
    std::lock_guard lock(all.mutex);
    std::erase_if(all.open, [&](const auto& entry) { return entry.second == db; });
}

// False when none could be broken off.
bool abortAttachments(const QString& database) {
    Attachments& all = attachments();
    std::lock_guard lock(all.mutex);
    bool aborted = false;
    for (auto [name, db] : all.open) {
        if (name != database) continue;
        ISC_STATUS_ARRAY status;
        fb_cancel_operation(status, &db, fb_cancel_abort);
        aborted = aborted || !failed(status);
    }
    return aborted;
}

QString openFailure(const QSqlError& error) {
    const QString engine = error.databaseText().trimmed();
    return engine.isEmpty() ? error.text() : engine;
}

}  // namespace

FirebirdBackend::~FirebirdBackend() {
    try {
        close();
    } catch (const Error&) {
    }
}

void FirebirdBackend::open(const ConnectionRequest& request) {
    close();
    ensureUsableLockFolder();
    if (!QSqlDatabase::isDriverAvailable(kQtDriver))
        throw Error(ErrorCode::FirebirdDriverNotInstalled);
    connectionName_ = QStringLiteral("qv-fb-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    qt_ = QSqlDatabase::addDatabase(kQtDriver, connectionName_);
    qt_.setDatabaseName(request.database);
    qt_.setUserName(request.user);
    qt_.setPassword(request.password);
    waitOnLocks_ = request.waitOnLocks;
    if (!qt_.open()) {
        const QString error = openFailure(qt_.lastError());
        releaseQtConnection();
        throw systemError(error);
    }
    db_ = *static_cast<const isc_db_handle*>(qt_.driver()->handle().constData());
    database_ = qt_.databaseName();
    enlist(database_, db_);
}

void FirebirdBackend::close() {
    while (!transactions_.empty()) {
        rollBackQuietly(&transactions_.back());
        transactions_.pop_back();
    }
    if (db_) strike(db_);
    db_ = 0;
    releaseQtConnection();
}

void FirebirdBackend::releaseQtConnection() {
    if (connectionName_.isEmpty()) return;
    qt_.close();
    qt_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
    connectionName_.clear();
}

isc_tr_handle FirebirdBackend::startTransaction(Access access) {
    if (!db_) throw Error(ErrorCode::ConnectionClosed);
    const char mode = char(access == Access::ReadOnly ? isc_tpb_read : isc_tpb_write);
    const char tpb[] = {isc_tpb_version3, mode, isc_tpb_read_committed, isc_tpb_rec_version,
                        char(waitOnLocks_ ? isc_tpb_wait : isc_tpb_nowait)};
    ISC_STATUS_ARRAY status;
    isc_tr_handle tr = 0;
    isc_start_transaction(status, &tr, 1, &db_, static_cast<unsigned short>(sizeof tpb), tpb);
    check(status);
    return tr;
}

// Inside the caller's transaction the statement only joins it; otherwise it is a unit of its
// own, committed and checked here.
template <typename Run>
ResultSet FirebirdBackend::inTransactionUnit(Run run) {
    if (!transactions_.empty()) {
        // Begun by the caller, started on the server with its first statement.
        if (!transactions_.back()) transactions_.back() = startTransaction();
        ResultSet result = run(&transactions_.back());
        if (!transactions_.back()) transactions_.pop_back();
        return result;
    }
    isc_tr_handle tr = startTransaction();
    ResultSet result;
    try {
        result = run(&tr);
    } catch (...) {
        rollBackQuietly(&tr);
        throw;
    }
    commitOrRollBack(&tr);
    return result;
}

void FirebirdBackend::probe(const ConnectionRequest& request, std::chrono::milliseconds timeout) {
    ensureUsableLockFolder();
    probeDatabase(request.database, request.user, request.password, timeout);
}

bool FirebirdBackend::abortFromElsewhere() {
    return db_ && abortAttachments(database_);
}

EngineThread& FirebirdBackend::engine() {
    if (!engine_) engine_ = std::make_unique<EngineThread>();
    return *engine_;
}

ResultSet FirebirdBackend::execute(const QString& sql, const Params& params) {
    return engine().call([&] {
        return inTransactionUnit(
            [&](isc_tr_handle* tr) { return executeStatement(&db_, tr, sql, params); });
    });
}

void FirebirdBackend::executeDirect(const QString& sql) {
    engine().call([&] {
        inTransactionUnit([&](isc_tr_handle* tr) {
            executeImmediate(&db_, tr, sql);
            return ResultSet{};
        });
    });
}

void FirebirdBackend::callProcedure(const QString& name) {
    execute(QStringLiteral("EXECUTE PROCEDURE ") + trim(name), {});
}

// Started with the first statement: a trip to the engine thread less for every transaction,
// and none at all for one in which nothing runs.
void FirebirdBackend::beginTransaction() {
    if (!db_) throw Error(ErrorCode::ConnectionClosed);
    transactions_.push_back(0);
}

void FirebirdBackend::beginReadOnlyTransaction() {
    transactions_.push_back(engine().call([&] { return startTransaction(Access::ReadOnly); }));
}

void FirebirdBackend::commit() {
    if (transactions_.empty()) throw Error(ErrorCode::NoActiveTransaction);
    isc_tr_handle tr = transactions_.back();
    transactions_.pop_back();
    if (tr) engine().call([&] { commitOrRollBack(&tr); });
}

void FirebirdBackend::rollback() {
    if (transactions_.empty()) throw Error(ErrorCode::NoActiveTransaction);
    isc_tr_handle tr = transactions_.back();
    transactions_.pop_back();
    if (!tr) return;
    engine().call([&] {
        ISC_STATUS_ARRAY status;
        isc_rollback_transaction(status, &tr);
        check(status);
    });
}

}  // namespace qv::db::firebird
