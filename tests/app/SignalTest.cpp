// Ctrl-C, kill and a closed terminal, sent to the two programs as a user sends them, during runs
// on real Firebird databases.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <functional>
#include <memory>

#include "common/ProgramRun.h"
#include "common/QtPrinters.h"
#include "core/BuildLanguage.h"
#include "core/texts/UserTexts.h"
#include "db/firebird/CreateDatabase.h"
#include "support/FirebirdFixture.h"

using namespace qv;

// POSIX signals sent with kill(): Windows has none of them (a console control event stops a run
// there).
#ifndef Q_OS_WIN

namespace {

const QString kInterrupted = texts::userTexts(kBuildLanguage).runInterrupted;

bool waitUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QThread::msleep(20);
    return done();
}

// One of the programs, started in `dir`, for signals to be sent to it.
struct Started {
    QProcess process;
    QElapsedTimer sinceSignal;

    Started(const QString& program, const QStringList& args, const QString& dir) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(dir);
        process.start(program, args);
        EXPECT_TRUE(process.waitForStarted());
    }
    ~Started() {
        if (process.state() == QProcess::NotRunning) return;
        process.kill();
        process.waitForFinished();
    }
    pid_t pid() const { return static_cast<pid_t>(process.processId()); }
    void send(int signo) {
        sinceSignal.start();
        ::kill(pid(), signo);
    }
    // The exit code once it has ended by itself (-1 when it did not or crashed); the time-out is
    // only a guard, far above what a stop takes.
    int exitCode() {
        if (!process.waitForFinished(60000)) return -1;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    // The program has taken the signals over: they are blocked in its threads.
    bool ownsSignals() const {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid()));
        if (!status.open(QIODevice::ReadOnly)) return false;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("SigBlk:"))
                return line.mid(7).trimmed().toULongLong(nullptr, 16) & (1ull << (SIGTERM - 1));
        return false;
    }
};

void writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// A settings folder for `database`, which holds a version table only.
struct Folder {
    QTemporaryDir dir;
    QString database;
    explicit Folder(const QString& db) : database(db) {
        test::execFirebird(database, {"CREATE TABLE GER_DBVERSAO (VERSAO VARCHAR(10), "
                                      "RELEASE_BANCO INTEGER)",
                                      "INSERT INTO GER_DBVERSAO VALUES ('5.17', 0)"});
        writeFile(dir.filePath("conexao.dat"),
                  "BANCODADOS=INTERBASE\r\nDATABASE=" + database.toLocal8Bit() + "\r\n");
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    QString log() const {
        const QStringList logs = test::logsIn(dir.path());
        return logs.isEmpty() ? QString() : dir.filePath(logs.first());
    }
    bool hasTable(const QString& name) const {
        const QString sql = "select 1 from RDB$RELATIONS where RDB$RELATION_NAME = '" + name + "'";
        return !test::queryFirebird(database, sql).isEmpty();
    }
};

// Three pauses of ten seconds, then a statement that must not run.
const QByteArray kPauses = "ESPERA;\nESPERA;\nESPERA;\nCREATE TABLE T_FIM (A INTEGER);\n";

QByteArray manyStatements() {
    QByteArray script = "CREATE TABLE T_SIG (A INTEGER);\n";
    for (int i = 0; i < 200000; ++i)
        script += "INSERT INTO T_SIG VALUES (" + QByteArray::number(i) + ");\n";
    return script + "CREATE TABLE T_FIM (A INTEGER);\n";
}

// Runs `script` with quorvane-cli, sends `signo` once the run is under way (its log exists and
// `underWay` holds) and checks that the run stopped at once, told so in its log and kept its
// connection usable to the end.
void expectRunInterrupted(const Folder& folder, const QByteArray& script, int signo,
                          const std::function<bool()>& underWay) {
    writeFile(folder.path("s.sql"), script);
    Started cli(QV_CLI_PATH, {"run", "--dir", folder.dir.path(), "--script", folder.path("s.sql")},
                folder.dir.path());
    ASSERT_TRUE(waitUntil([&] { return !folder.log().isEmpty() && underWay(); }, 60000));
    cli.send(signo);
    EXPECT_EQ(cli.exitCode(), 130) << cli.process.readAllStandardError().toStdString();
    EXPECT_LT(cli.sinceSignal.elapsed(), 5000);  // a pause is cut short
    const QStringList lines = test::fileLines(folder.log());
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last(), kInterrupted) << lines.join('\n').toStdString();
    for (const QString& line : lines) {
        EXPECT_FALSE(line.contains("invalid database handle")) << line.toStdString();
        EXPECT_FALSE(line.contains("connection shutdown")) << line.toStdString();
    }
    EXPECT_FALSE(folder.hasTable("T_FIM"));
}

}  // namespace

TEST(ProgramSignals, CommandLineRunStopsInAPause) {
    test::FirebirdDatabase db;
    expectRunInterrupted(Folder(db.path()), kPauses, SIGINT, [] { return true; });
}

TEST(ProgramSignals, CommandLineRunStopsBetweenStatementsOnAServer) {
    QString reason;
    const std::unique_ptr<test::FirebirdServer> server = test::FirebirdServer::start(reason);
    if (!server) GTEST_SKIP() << reason.toStdString();
    const QString url = server->url("signal.fdb");
    db::createFirebirdDatabase(url, test::kFirebirdUser, test::kFirebirdPassword);
    // The server lets the test look into the database while the run inserts.
    const Folder folder(url);
    expectRunInterrupted(folder, manyStatements(), SIGTERM,
                         [&] { return folder.hasTable("T_SIG"); });
}

TEST(ProgramSignals, IdleWindowClosesAtOnce) {
    test::FirebirdDatabase db;
    Folder folder(db.path());
    Started window(QV_WINDOW_PATH, {"/DIR=" + folder.dir.path()}, folder.dir.path());
    ASSERT_TRUE(waitUntil([&] { return window.ownsSignals(); }, 60000));
    window.send(SIGTERM);
    EXPECT_EQ(window.exitCode(), 128 + SIGTERM);
    EXPECT_TRUE(test::logsIn(folder.dir.path()).isEmpty());
}

// The user will not wait: both signals arrive before the program can act on the first (it is
// stopped meanwhile), and the second ends it at once, whatever it was doing.
TEST(ProgramSignals, SecondSignalEndsTheProcessAtOnce) {
    test::FirebirdDatabase db;
    Folder folder(db.path());
    writeFile(folder.path("s.sql"), kPauses);
    struct Case {
        const char* name;
        QString program;
        QStringList args;
    };
    const Case cases[] = {
        {"command line in a run",
         QV_CLI_PATH,
         {"run", "--dir", folder.dir.path(), "--script", folder.path("s.sql")}},
        {"idle window", QV_WINDOW_PATH, {"/DIR=" + folder.dir.path()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Started p(c.program, c.args, folder.dir.path());
        ASSERT_TRUE(waitUntil([&] { return p.ownsSignals(); }, 60000));
        ::kill(p.pid(), SIGSTOP);
        p.send(SIGINT);
        p.send(SIGTERM);
        ::kill(p.pid(), SIGCONT);
        EXPECT_EQ(p.exitCode(), 128 + SIGTERM);
        EXPECT_LT(p.sinceSignal.elapsed(), 5000);
    }
}

#endif  // Q_OS_WIN
