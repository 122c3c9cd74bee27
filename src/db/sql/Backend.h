#pragma once
// What a database driver must offer the data-access layer. The layer above (Connection,
// DataSet, StoredProc) keeps command texts, cursors and fields; a backend only runs text.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <chrono>
#include <functional>
#include <memory>

#include "core/Error.h"
#include "db/sql/ConnectionRequest.h"

namespace qv::db {

// Every failure of the layer is an Error; a driver's own text travels as a system message and
// never holds a password. A connection to the server that is gone (reset, shut down, or no
// answer any more) is ErrorCode::ConnectionLost: nothing more can run on it.

using Params = QList<QPair<QString, QVariant>>;

struct ResultSet {
    QStringList columns;
    QList<QVariantList> rows;
    qint64 rowsAffected = -1;  // inserted, updated or deleted; 0 for a query; -1: unknown
};

class Backend {
  public:
    virtual ~Backend() = default;

    virtual void open(const ConnectionRequest& request) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // A prepared statement with named parameters (":NAME"); returns its rows or row count.
    virtual ResultSet execute(const QString& sql, const Params& params) = 0;
    // Sent as it is: not prepared, no parameter parsing (blocks with inner ';').
    virtual void executeDirect(const QString& sql) = 0;
    virtual void callProcedure(const QString& name) = 0;

    virtual bool supportsTransactions() const = 0;
    virtual void beginTransaction() = 0;  // read committed
    // Read committed, refusing every change where the system offers such transactions;
    // elsewhere a plain one, which its caller only ever rolls back.
    virtual void beginReadOnlyTransaction() { beginTransaction(); }
    virtual void commit() = 0;  // a refused commit rolls the transaction back, then raises
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;

    // Runs `work`, which calls this backend, as one piece: the Firebird backend runs it on its
    // engine thread, so that a statement, its ledger row and their commit take one hand-over
    // there instead of one each. `work` neither closes the connection nor talks to the user.
    virtual void runTogether(const std::function<void()>& work) { work(); }

    // Reaches the server on a session of its own, opened for `request` and given `timeout` to
    // connect where the driver allows, asks it something trivial and closes; throws an Error
    // when it cannot. Called on a backend of its own, from a thread of its own.
    virtual void probe(const ConnectionRequest& request, std::chrono::milliseconds timeout);
    // Breaks off the call under way, from another thread, by closing the link to the server:
    // the server no longer answers. False where the driver offers no such means.
    virtual bool abortFromElsewhere() { return false; }

  protected:
    // What probe() asks once connected.
    virtual QString trivialQuery() const { return QStringLiteral("SELECT 1"); }
};

// Makes the backend for a request; the connection asks it on every open.
class BackendFactory {
  public:
    virtual ~BackendFactory() = default;
    virtual std::unique_ptr<Backend> create(const ConnectionRequest& request) = 0;
    // The driver that stands behind a request, as the user should read it.
    virtual QString describe(const ConnectionRequest& request) const {
        return driverLabel(request);
    }
};

}  // namespace qv::db
