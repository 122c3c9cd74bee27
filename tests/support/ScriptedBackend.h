#pragma once
// A backend that answers from a script of query text -> rows and records what it was sent:
// the tests' stand-in for the systems that cannot run here.

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "db/sql/Backend.h"

namespace qv::db {

// What a scripted server was asked, in order.
struct ScriptedEvent {
    enum class Kind { Open, Close, Execute, Direct, Procedure, Begin, Commit, Rollback };
    Kind kind;
    QString text;   // statement, procedure name, driver label for Open, "READ ONLY" for Begin
    Params params;  // Execute
    ConnectionRequest request;  // Open
};

class ScriptedServer {
  public:
    // Answer for a statement whose text is exactly `sql`.
    void answer(const QString& sql, ResultSet rows);
    void answer(const QString& sql, const QStringList& columns, const QList<QVariantList>& rows);
    // Statements whose text is exactly `sql` fail with `message`.
    void fail(const QString& sql, const QString& message);
    // Statements that contain `fragment` fail with `message`.
    void failContaining(const QString& fragment, const QString& message);
    // Opening with this driver (its driverLabel) fails with `message`.
    void failOpen(const QString& driverLabel, const QString& message);
    // Custom handler tried before the tables; return true when it answered.
    std::function<bool(const QString& sql, const Params& params, ResultSet& out)> handler;

    bool transactions = true;
    qint64 defaultRowsAffected = 0;

    QList<ScriptedEvent> events;
    QStringList executed() const;  // texts of Execute and Direct events, in order
    int count(ScriptedEvent::Kind kind) const;

    ResultSet run(const QString& sql, const Params& params);
    void checkOpen(const ConnectionRequest& request);

  private:
    QHash<QString, ResultSet> answers_;
    QHash<QString, QString> failures_;
    QList<QPair<QString, QString>> failuresContaining_;
    QHash<QString, QString> openFailures_;
};

class ScriptedBackend : public Backend {
  public:
    explicit ScriptedBackend(std::shared_ptr<ScriptedServer> server) : server_(std::move(server)) {}

    void open(const ConnectionRequest& request) override;
    void close() override;
    bool isOpen() const override { return open_; }
    ResultSet execute(const QString& sql, const Params& params) override;
    void executeDirect(const QString& sql) override;
    void callProcedure(const QString& name) override;
    bool supportsTransactions() const override { return server_->transactions; }
    void beginTransaction() override;
    void beginReadOnlyTransaction() override;  // a Begin event with the text "READ ONLY"
    void commit() override;
    void rollback() override;
    bool inTransaction() const override { return inTransaction_; }

  private:
    std::shared_ptr<ScriptedServer> server_;
    bool open_ = false;
    bool inTransaction_ = false;
};

class ScriptedFactory : public BackendFactory {
  public:
    explicit ScriptedFactory(
        std::shared_ptr<ScriptedServer> server = std::make_shared<ScriptedServer>())
        : server_(std::move(server)) {}
    std::unique_ptr<Backend> create(const ConnectionRequest&) override {
        return std::make_unique<ScriptedBackend>(server_);
    }
    ScriptedServer& server() { return *server_; }
    std::shared_ptr<ScriptedServer> serverPtr() { return server_; }

  private:
    std::shared_ptr<ScriptedServer> server_;
};

}  // namespace qv::db
