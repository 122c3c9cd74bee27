#pragma once
// The narrow data-access layer: a connection, data sets with command text, fields by name,
// a stored-procedure call and transactions. It raises Error and never talks to the user.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "db/sql/Backend.h"

namespace qv::db {

class DataSet;

// A transaction begun on the connection (the limit transaction of a run).
struct Transaction {};

class Connection {
  public:
    explicit Connection(std::shared_ptr<BackendFactory> factory);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Replaced by the connection set-up before every attempt.
    ConnectionRequest request;
    std::function<void(Connection&)> afterConnect;

    // What makes the backends, for another session like this one.
    const std::shared_ptr<BackendFactory>& factory() const { return factory_; }

    void open();   // closes first when open; runs afterConnect, and closes again when it fails
    void close();  // closes every data set, ends the connection
    bool connected() const;
    QString driverDescription() const;  // of the request, as the factory names it

    void executeDirect(const QString& sql);

    // Read committed. Empty when the backend supports no transactions.
    std::optional<Transaction> startTransaction();
    // The same, read-only where the backend offers it (a report that must change nothing).
    std::optional<Transaction> startReadOnlyTransaction();
    bool inTransaction() const;
    void commit(const Transaction& t);
    void rollback(const Transaction& t);

    void closeDataSets();

    // Runs `work` as one piece on the backend (see Backend::runTogether).
    void runTogether(const std::function<void()>& work);

    Backend& backend();  // throws an Error when not connected

    // For a watch from another thread (ConnectionWatch): since when the call to the server under
    // way started, empty when none is; and each call's number, so that a new one is told apart.
    std::optional<std::chrono::steady_clock::time_point> busySince() const;
    std::uint64_t callNumber() const { return calls_.load(); }
    // From another thread: the server cannot be reached. Breaks the call under way off where
    // the backend can; it and every later call until the next open() fail with
    // ConnectionLost(reason). False when the backend cannot break a call off.
    bool abandon(const QString& reason);

  private:
    friend class DataSet;
    friend class StoredProc;
    void attach(DataSet* ds);
    void detach(DataSet* ds);
    // Runs `call` on the backend as one call to the server that a watch can see.
    template <typename Call>
    auto callServer(Call call) -> decltype(call(std::declval<Backend&>()));
    void replaceBackend(std::unique_ptr<Backend> backend);

    std::shared_ptr<BackendFactory> factory_;
    std::unique_ptr<Backend> backend_;
    mutable std::mutex swapping_;  // backend_ replaced, or broken off from another thread
    std::atomic<int> depth_{0};    // calls nested in the one under way (runTogether)
    std::atomic<std::int64_t> busySince_{0};  // steady clock ticks; 0: no call under way
    std::atomic<std::uint64_t> calls_{0};
    std::atomic<bool> abandoned_{false};
    QString whyAbandoned_;  // under swapping_
    std::vector<DataSet*> dataSets_;
};

class Field {
  public:
    Field(QString name, QVariant value) : name_(std::move(name)), value_(std::move(value)) {}
    const QString& name() const { return name_; }
    bool isNull() const { return value_.isNull(); }
    QVariant value() const { return value_; }
    QString asString() const;
    int asInteger() const;  // throws an Error when not an integer
    double asFloat() const;
    QDateTime asDateTime() const;

  private:
    QString name_;
    QVariant value_;
};

class DataSet {
  public:
    explicit DataSet(Connection& connection);
    ~DataSet();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    // Assigning trims (codes <= 32 at both ends); the script rules rely on it.
    void setCommandText(const QString& text);
    const QString& commandText() const { return commandText_; }

    void setParam(const QString& name, const QVariant& value);  // by name, without ':'

    void open();   // runs the command and keeps its rows; cursor on the first row
    void close();  // forgets rows; parameters and command text stay
    bool active() const { return active_; }
    qint64 execSQL();  // runs the command; the row count, -1 when unknown

    bool eof() const;
    bool isEmpty() const;
    void first();
    void next();
    Field fieldByName(const QString& name) const;  // throws an Error for an unknown field
    Field fieldByNumber(int index) const;          // 0-based; throws an Error past the last field

  private:
    friend class Connection;
    Connection* connection_;
    QString commandText_;
    Params params_;
    ResultSet result_;
    qsizetype row_ = 0;
    bool active_ = false;
};

class StoredProc {
  public:
    explicit StoredProc(Connection& connection) : connection_(&connection) {}
    QString storedProcName;
    void execProc();

  private:
    Connection* connection_;
};

}  // namespace qv::db
