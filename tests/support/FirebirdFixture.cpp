#include "support/FirebirdFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include "db/QtBackend.h"
#include "db/firebird/CreateDatabase.h"
#include "db/sql/Connection.h"

namespace qv::test {

namespace {

int freeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

bool accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

QString serverBinary() {
    const QString configured = qEnvironmentVariable("QV_FIREBIRD_SERVER");
    return configured.isEmpty() ? QStringLiteral("/usr/sbin/firebird") : configured;
}

// The installed engine's folder (plugins, character sets, messages).
QString engineFolder() {
    const QDir lib(QStringLiteral("/usr/lib"));
    for (const QString& arch : lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString candidate = lib.filePath(arch + QStringLiteral("/firebird/3.0"));
        if (QFileInfo::exists(candidate + QStringLiteral("/plugins"))) return candidate;
    }
    return {};
}

void writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(text);
}

QProcessEnvironment serverEnvironment(const QString& root) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), root);
    env.insert(QStringLiteral("FIREBIRD_LOCK"), root + QStringLiteral("/lock"));
    return env;
}

// A root folder of the server's own: links to the engine's files, its configuration and a
// security database whose SYSDBA has the test password.
bool prepareRoot(const QString& root, int port, QString& reason) {
    const QString engine = engineFolder();
    if (engine.isEmpty()) {
        reason = QStringLiteral("the Firebird engine folder was not found under /usr/lib");
        return false;
    }
    for (const char* name : {"plugins", "intl", "UDF", "firebird.msg", "plugins.conf"})
        QFile::link(engine + QChar('/') + QLatin1String(name),
                    root + QChar('/') + QLatin1String(name));
    QDir(root).mkdir(QStringLiteral("lock"));
    const QString security = root + QStringLiteral("/security3.fdb");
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
    QProcess isql;
    isql.setProcessEnvironment(serverEnvironment(root));
    isql.start(QStringLiteral("isql-fb"),
               {QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-i"),
                root + QStringLiteral("/init.sql")});
    if (!isql.waitForFinished(30000) || isql.exitCode() != 0 || !QFileInfo::exists(security)) {
        reason = QStringLiteral("isql-fb could not make the security database: ") +
                 QString::fromLocal8Bit(isql.readAllStandardError() + isql.readAllStandardOutput());
        return false;
    }
    return true;
}

// Alive and not a zombie that nobody reaps (a detached child's parent is init).
bool alive(pid_t pid) {
    if (::kill(pid, 0) != 0) return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) != "Z";
}

}  // namespace

db::DriverProfile firebirdProfile() {
    return {QStringLiteral("Firebird"), QStringLiteral("FBConnection"),
            QStringLiteral("getSQLDriverINTERBASE"), QStringLiteral("dbxfb.dll"),
            QStringLiteral("fbclient.dll")};
}

QStringList firebirdParams(const QString& database, const QString& password) {
    return {QStringLiteral("SQLDialect=3"), QStringLiteral("DataBase=") + database,
            QStringLiteral("User_Name=") + kFirebirdUser, QStringLiteral("Password=") + password};
}

void execFirebird(const QString& database, const QStringList& statements, const QString& password) {
    db::Connection connection(db::qtBackendFactory());
    connection.profile = firebirdProfile();
    connection.params = firebirdParams(database, password);
    connection.open();
    for (const QString& sql : statements) connection.backend().execute(sql, {});
    connection.close();
}

QList<QVariantList> queryFirebird(const QString& database, const QString& sql,
                                  const QString& password) {
    db::Connection connection(db::qtBackendFactory());
    connection.profile = firebirdProfile();
    connection.params = firebirdParams(database, password);
    connection.open();
    const db::ResultSet result = connection.backend().execute(sql, {});
    connection.close();
    return result.rows;
}

FirebirdDatabase::FirebirdDatabase() : path_(dir_.filePath(QStringLiteral("test.fdb"))) {
    db::createFirebirdDatabase(path_, kFirebirdUser, kFirebirdPassword);
}

std::unique_ptr<FirebirdServer> FirebirdServer::start(QString& reason) {
    if (!QFileInfo(serverBinary()).isExecutable()) {
        reason = serverBinary() + QStringLiteral(" is missing (Debian package firebird3.0-server)");
        return nullptr;
    }
    std::unique_ptr<FirebirdServer> server(new FirebirdServer);
    server->port_ = freeLoopbackPort();
    const QString root = server->root_.path();
    if (server->port_ == 0 || !prepareRoot(root, server->port_, reason)) return nullptr;
    QProcess process;
    process.setProcessEnvironment(serverEnvironment(root));
    process.setProgram(serverBinary());
    // The port and the loopback address come from its firebird.conf; "-p" would listen on all.
    process.setStandardOutputFile(root + QStringLiteral("/server.log"));
    process.setStandardErrorFile(root + QStringLiteral("/server.log"));
    if (!process.startDetached(&server->pid_)) {
        reason = QStringLiteral("could not start ") + serverBinary();
        return nullptr;
    }
    for (int i = 0; i < 200 && !accepts(server->port_); ++i) QThread::msleep(50);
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

QString FirebirdServer::url(const QString& fileName) const {
    return QStringLiteral("127.0.0.1/%1:%2").arg(port_).arg(root_.filePath(fileName));
}

void FirebirdServer::stop() {
    if (pid_ <= 0) return;
    const auto pid = static_cast<pid_t>(pid_);
    ::kill(pid, SIGTERM);
    // Detached children are not ours to reap: wait until the process is gone.
    // A server without attachments may take its 10 s shutdown timeout: cut it short.
    for (int i = 0; i < 40 && alive(pid); ++i) QThread::msleep(50);
    if (alive(pid)) ::kill(pid, SIGKILL);
    for (int i = 0; i < 100 && alive(pid); ++i) QThread::msleep(50);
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
