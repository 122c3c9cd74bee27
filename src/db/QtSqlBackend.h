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

    void open(const DriverProfile& profile, const QStringList& params) override;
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
    QString connectionName_;
    QSqlDatabase db_;
    bool inTransaction_ = false;
};

// The ODBC connection string for a choice and the connection's parameter lines, every value
// braced, then the choice's extra options. It holds the password: it never goes into a message.
QString odbcConnectionString(const QtDriverChoice& choice, const QStringList& params);

}  // namespace qv::db
