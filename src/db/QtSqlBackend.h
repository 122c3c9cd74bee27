/*
 * Declares the backend for one Qt SQL connection described by a QtDriverChoice. The choice fixes
 * the Qt driver to register and the database kind. The kind picks the syntax for procedure calls
 * and the trivial query, and how a failure is classed as a lost connection.
 */
#pragma once
// Oracle, DB2 and SQL Server through a Qt SQL driver (QOCI, QDB2 or QODBC).

#include <QSqlDatabase>

#include "db/QtDrivers.h"
#include "db/sql/Backend.h"

namespace qv::db {

class QtSqlBackend final : public Backend {
  public:
    explicit QtSqlBackend(QtDriverChoice choice) : choice_(std::move(choice)) {}
    ~QtSqlBackend() override;
    QtSqlBackend(const QtSqlBackend&) = delete;
    QtSqlBackend& operator=(const QtSqlBackend&) = delete;

    void open(const ConnectionRequest& request) override;
    void close() override;
    bool isOpen() const override;

    ResultSet execute(const QString& sql, const Params& params) override;
    void executeDirect(const QString& sql) override;
    void callProcedure(const QString& name) override;

    bool supportsTransactions() const override;
    void beginTransaction() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override { return inTransaction_; }

  protected:
    QString trivialQuery() const override;

  private:
    QSqlDatabase& database();
    void release();

    QtDriverChoice choice_;
    // Empty while no connection is registered; isOpen and release test it.
    QString connectionName_;
    QSqlDatabase db_;
    bool inTransaction_ = false;
};

}  // namespace qv::db
