#pragma once
// Real Firebird for tests: a fresh embedded database file in a temporary folder, and a
// server on loopback with its own configuration and security database.

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>

#include "db/sql/Backend.h"

namespace qv::test {

// SYSDBA's password on the test server: the connection set-up's default Firebird password.
inline const QString kFirebirdUser = QStringLiteral("sysdba");
inline const QString kFirebirdPassword = QStringLiteral("quintaref");

// A Firebird connection as the connection set-up asks for it.
db::ConnectionRequest firebirdRequest(const QString& database,
                                      const QString& password = kFirebirdPassword);

// Runs statements through the layer's own Firebird backend, each committed on its own.
void execFirebird(const QString& database, const QStringList& statements,
                  const QString& password = kFirebirdPassword);
QList<QVariantList> queryFirebird(const QString& database, const QString& sql,
                                  const QString& password = kFirebirdPassword);

// How often each GUID_SQL stands in the ledger, "GUID count" a row, in GUID order.
QStringList ledgerCounts(const QString& database);

class FirebirdDatabase {
  public:
    FirebirdDatabase();  // throws an Error when the engine cannot create it
    const QString& path() const { return path_; }
    void exec(const QString& sql) const { execFirebird(path_, {sql}); }
    void exec(const QStringList& statements) const { execFirebird(path_, statements); }
    QList<QVariantList> rows(const QString& sql) const { return queryFirebird(path_, sql); }

  private:
    QTemporaryDir dir_;
    QString path_;
};

class FirebirdServer {
  public:
    // Null when the server cannot run here; `reason` then says why.
    static std::unique_ptr<FirebirdServer> start(QString& reason);
    ~FirebirdServer();
    FirebirdServer(const FirebirdServer&) = delete;
    FirebirdServer& operator=(const FirebirdServer&) = delete;

    int port() const { return port_; }
    qint64 pid() const { return pid_; }
    QString folder() const { return root_.path(); }
    // host/port:path of a database file in the server's own folder.
    QString url(const QString& fileName) const;
    bool running() const { return pid_ > 0; }
    void stop();  // by its process id; waits until it has gone

  private:
    FirebirdServer();
    QTemporaryDir root_;
    int port_ = 0;
    qint64 pid_ = 0;
};

}  // namespace qv::test
