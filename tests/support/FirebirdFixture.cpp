#include "support/FirebirdFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include "db/QtBackend.h"
#include "db/firebird/CreateDatabase.h"
#include "db/sql/Connection.h"
#include "support/ServerHost.h"

namespace qv::test {

namespace {

int freeLoopbackPort() {
    QTcpServer server;
    return server.listen(QHostAddress::LocalHost, 0) ? server.serverPort() : 0;
}

bool accepts(int port) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
    return socket.waitForConnected(1000);
}

QString serverBinary() {
    const QString configured = qEnvironmentVariable("QV_FIREBIRD_SERVER");
    return configured.isEmpty() ? QStringLiteral("/usr/sbin/firebird") : configured;
}

// The installed engine's folder (plugins, character sets, messages), as the server names it.
QString engineFolder() {
    const QDir lib(localPath(QStringLiteral("/usr/lib")));
    for (const QString& arch : lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString candidate = QStringLiteral("/usr/lib/%1/firebird/3.0").arg(arch);
        if (QFileInfo::exists(localPath(candidate + QStringLiteral("/plugins")))) return candidate;
    }
    return {};
}

void writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(text);
}

QString readText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

// The server's and isql's environment, at the start of a shell script.
QString serverEnvironment(const QString& hostRoot) {
    return QStringLiteral("export FIREBIRD=%1 FIREBIRD_LOCK=%2\n")
        .arg(shellQuoted(hostRoot), shellQuoted(hostRoot + QStringLiteral("/lock")));
}

// A root folder of the server's own: copies of the engine's files, its configuration and a
// security database whose SYSDBA has the test password.
bool prepareRoot(const QString& root, int port, QString& reason) {
    const QString engine = engineFolder();
    if (engine.isEmpty()) {
        reason = QStringLiteral("the Firebird engine folder was not found under /usr/lib");
        return false;
    }
    const QString hostRoot = hostPath(root);
    const QString security = hostRoot + QStringLiteral("/security3.fdb");
    writeFile(root + QStringLiteral("/firebird.conf"),
              QStringLiteral(
                  "RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\nSecurityDatabase = %2\n")
                  .arg(port)
                  .arg(security)
                  .toUtf8());
    writeFile(root + QStringLiteral("/databases.conf"), {});
    writeFile(
        root + QStringLiteral("/init.sql"),
        QStringLiteral(
            "create database '%1';\ncreate user SYSDBA password '%2' using plugin Srp;\ncommit;\n")
            .arg(security, kFirebirdPassword)
            .toUtf8());
    // Copies, not links: under Wine a link to a folder looks like the folder itself, and removing
    // the root would empty the installed engine.
    QString script = serverEnvironment(hostRoot) +
                     QStringLiteral("cd %1 && mkdir lock\n").arg(shellQuoted(hostRoot));
    for (const char* name : {"plugins", "intl", "UDF", "firebird.msg", "plugins.conf"})
        script += QStringLiteral("cp -RL %1 .\n")
                      .arg(shellQuoted(engine + QChar('/') + QLatin1String(name)));
    script += QStringLiteral("isql-fb -user SYSDBA -i init.sql\n");
    const QString log = root + QStringLiteral("/init.log");
    if (runOnHost(script, log, 30000) != 0 || !QFileInfo::exists(root + "/security3.fdb")) {
        reason = QStringLiteral("isql-fb could not make the security database: ") + readText(log);
        return false;
    }
    return true;
}

// Starts the server in the background and reads its process id from the file it leaves.
qint64 startServer(const QString& root) {
    const QString hostRoot = hostPath(root);
    // The port and the loopback address come from its firebird.conf; "-p" would listen on all.
    const QString script = serverEnvironment(hostRoot) +
                           QStringLiteral("%1 >%2/server.log 2>&1 </dev/null &\necho $! >%2/pid\n")
                               .arg(shellQuoted(serverBinary()), shellQuoted(hostRoot));
    if (runOnHost(script, root + QStringLiteral("/start.log"), 10000) != 0) return 0;
    return readText(root + QStringLiteral("/pid")).trimmed().toLongLong();
}

// Waits up to `timeoutMs` for the process to end; whether it has.
bool waitUntilGone(qint64 pid, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (hostProcessAlive(pid) && clock.elapsed() < timeoutMs) QThread::msleep(50);
    return !hostProcessAlive(pid);
}

}  // namespace

db::ConnectionRequest firebirdRequest(const QString& database, const QString& password) {
    db::ConnectionRequest request;
    request.database = database;
    request.user = kFirebirdUser;
    request.password = password;
    return request;
}

void execFirebird(const QString& database, const QStringList& statements, const QString& password) {
    db::Connection connection(db::qtBackendFactory());
    connection.request = firebirdRequest(database, password);
    connection.open();
    for (const QString& sql : statements) connection.backend().execute(sql, {});
    connection.close();
}

QList<QVariantList> queryFirebird(const QString& database, const QString& sql,
                                  const QString& password) {
    db::Connection connection(db::qtBackendFactory());
    connection.request = firebirdRequest(database, password);
    connection.open();
    const db::ResultSet result = connection.backend().execute(sql, {});
    connection.close();
    return result.rows;
}

FirebirdDatabase::FirebirdDatabase() : path_(dir_.filePath(QStringLiteral("test.fdb"))) {
    db::createFirebirdDatabase(path_, kFirebirdUser, kFirebirdPassword);
}

FirebirdServer::FirebirdServer()
    : root_(hostTemporaryFolder() + QStringLiteral("/qv-firebird-XXXXXX")) {}

std::unique_ptr<FirebirdServer> FirebirdServer::start(QString& reason) {
    if (!QFileInfo(localPath(serverBinary())).isFile()) {
        reason = serverBinary() + QStringLiteral(" is missing (Debian package firebird3.0-server)");
        return nullptr;
    }
    std::unique_ptr<FirebirdServer> server(new FirebirdServer);
    server->port_ = freeLoopbackPort();
    const QString root = server->root_.path();
    if (server->port_ == 0 || !prepareRoot(root, server->port_, reason)) return nullptr;
    server->pid_ = startServer(root);
    if (server->pid_ <= 0) {
        reason = QStringLiteral("could not start ") + serverBinary();
        return nullptr;
    }
    QElapsedTimer clock;
    clock.start();
    while (!accepts(server->port_) && clock.elapsed() < 10000) QThread::msleep(50);
    if (!accepts(server->port_)) {
        reason =
            QStringLiteral("the server did not listen on port %1 within 10 s").arg(server->port_);
        return nullptr;  // the destructor stops it
    }
    return server;
}

FirebirdServer::~FirebirdServer() {
    stop();
}

// The server is a Linux program: it names its files with Linux paths.
QString FirebirdServer::url(const QString& fileName) const {
    return QStringLiteral("127.0.0.1/%1:%2").arg(port_).arg(hostPath(root_.filePath(fileName)));
}

void FirebirdServer::stop() {
    if (pid_ <= 0) return;
    // Detached processes are not ours to reap: wait until the process is gone.
    // A server without attachments may take its 10 s shutdown timeout: cut it short.
    signalHostProcess(pid_, "TERM");
    if (!waitUntilGone(pid_, 2000)) signalHostProcess(pid_, "KILL");
    waitUntilGone(pid_, 5000);
    pid_ = 0;
}

QStringList ledgerCounts(const QString& database) {
    QStringList out;
    for (const QVariantList& row :
         queryFirebird(database, QStringLiteral("select trim(GUID_SQL) || ' ' || count(*) from "
                                                "GER_SQL_EXECUTADO group by GUID_SQL order by 1")))
        out << row.first().toString();
    return out;
}

}  // namespace qv::test
