#pragma once
// Firebird through Qt's QIBASE driver for the attachment and the client library, on the
// driver's handle, for statements and transactions. Qt's own transactions cannot be used:
// it reports a DDL statement that fails at commit time as a success and loses the handle of
// the failed transaction, which then holds its locks until the process hangs at exit.

#include <ibase.h>

#include <QSqlDatabase>
#include <memory>
#include <vector>

#include "db/firebird/EngineThread.h"
#include "db/sql/Backend.h"

namespace qv::db::firebird {

class FirebirdBackend final : public Backend {
  public:
    FirebirdBackend() = default;
    ~FirebirdBackend() override;
    FirebirdBackend(const FirebirdBackend&) = delete;
    FirebirdBackend& operator=(const FirebirdBackend&) = delete;

    void open(const ConnectionRequest& request) override;
    void close() override;
    bool isOpen() const override { return db_ != 0; }

    ResultSet execute(const QString& sql, const Params& params) override;
    void executeDirect(const QString& sql) override;
    void callProcedure(const QString& name) override;

    bool supportsTransactions() const override { return true; }
    void beginTransaction() override;
    void beginReadOnlyTransaction() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override { return !transactions_.empty(); }
    void runTogether(const std::function<void()>& work) override { engine().run(work); }
    void probe(const ConnectionRequest& request, std::chrono::milliseconds timeout) override;
    // Closes the client's end of the link, of this attachment and of the process's others to
    // the same database: a cancel request could not reach a server that no longer answers.
    bool abortFromElsewhere() override;

  private:
    template <typename Run>
    ResultSet inTransactionUnit(Run run);
    enum class Access { ReadWrite, ReadOnly };
    isc_tr_handle startTransaction(Access access = Access::ReadWrite);
    void releaseQtConnection();
    EngineThread& engine();

    QString connectionName_;
    QSqlDatabase qt_;
    isc_db_handle db_ = 0;
    QString database_;
    bool waitOnLocks_ = true;
    // Begun by the caller, newest last; 0 until its first statement starts it.
    std::vector<isc_tr_handle> transactions_;
    std::unique_ptr<EngineThread> engine_;  // started when first needed
};

}  // namespace qv::db::firebird
