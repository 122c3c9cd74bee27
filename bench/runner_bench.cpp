// The runner against isql-fb on the same work: a script of 2,600 statements run by the runner
// on a fresh embedded Firebird database, and the same translated statements, each committed
// with its ledger insert, run by isql-fb on another fresh database. Prints
// both wall times, their ratio and the runner's peak memory. QV_BENCH_TABLES scales the script
// (26 statements a table), QV_BENCH_KEEP keeps the databases, the log and the isql script.

#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "core/texts/UserTexts.h"
#include "db/DatabaseSession.h"
#include "db/QtBackend.h"
#include "db/firebird/CreateDatabase.h"
#include "db/firebird/EngineThread.h"
#include "runner/Ledger.h"
#include "runner/Runner.h"

using namespace qv;

namespace {

const int kTables = qEnvironmentVariableIntValue("QV_BENCH_TABLES") > 0
                        ? qEnvironmentVariableIntValue("QV_BENCH_TABLES")
                        : 100;
const QString kUser = QStringLiteral("SYSDBA");
const QString kPassword = QStringLiteral("masterkey");
constexpr int kRowsPerTable = 23;

// The cipher text is Base64: an ASCII column holds it in a quarter of a UTF8 one's space.
const QString kLedgerTable = QStringLiteral(
    "CREATE TABLE GER_SQL_EXECUTADO (GUID_SQL VARCHAR(36), "
    "SQL_EXECUTADO VARCHAR(8000) CHARACTER SET ASCII, DTA_EXECUCAO TIMESTAMP)");

// Forced writes make both runs wait on the disk's flush after every commit, which measures the
// disk and takes minutes; both copies run without them unless QV_BENCH_FORCED_WRITES is set.
bool forcedWrites() {
    return qEnvironmentVariableIsSet("QV_BENCH_FORCED_WRITES");
}

QString guidFor(int n) {
    return QStringLiteral("0B0E0C0D-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

// Oracle-dialect DDL and data, every statement with a GUID.
QStringList benchScript() {
    QStringList lines;
    int n = 0;
    auto add = [&](const QString& sql) { lines << "{GUID_" + guidFor(++n) + "}" + sql; };
    for (int t = 1; t <= kTables; ++t) {
        add(QStringLiteral("CREATE TABLE BEN_T%1 (ID NUMBER(10,0) NOT NULL, NOME VARCHAR2(60), "
                           "VALOR NUMBER(15,2), CRIADO DATE);")
                .arg(t));
        add(QStringLiteral("ALTER TABLE BEN_T%1 ADD CONSTRAINT PK_BEN_T%1 PRIMARY KEY (ID);")
                .arg(t));
        for (int r = 1; r <= kRowsPerTable; ++r)
            add(QStringLiteral(
                    "INSERT INTO BEN_T%1 (ID, NOME, VALOR) VALUES (%2, 'Nome %2', %3.25);")
                    .arg(t)
                    .arg(r)
                    .arg(r * 7));
        add(QStringLiteral("CREATE INDEX BEN_T%1_NOME ON BEN_T%1 (NOME);").arg(t));
    }
    return lines;
}

// Processor time (user and system) of this process or of its finished children.
double cpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Timing {
    double wall = 0;
    double cpu = 0;
};

struct Translated {
    QString text;
    bool executed = true;
};

class Quiet : public SilentUserInterface {};

Timing runRunner(const QString& database, const QStringList& script,
                 QList<Translated>& translated) {
    Quiet ui;
    RunOptions options;
    options.language = Language::Portuguese;
    options.texts = texts::userTexts(options.language);
    options.logFileName = QStringLiteral("LogExecucao_bench.txt");
    options.automatic = true;
    options.databaseName = database;
    db::DatabaseSession session(db::qtBackendFactory());
    session.kind = DatabaseKind::Firebird;
    session.connection.request.database = database;
    session.connection.request.user = kUser;
    session.connection.request.password = kPassword;
    session.connection.open();
    session.connection.executeDirect(kLedgerTable);

    RunEnvironment env;
    env.now = [] { return QDateTime::currentDateTime(); };
    env.pause = [](int) {};
    env.executablePath = QCoreApplication::applicationFilePath();
    env.formats = LocalFormats::system();
    env.serverDate = [](db::DatabaseSession&) {
        return QDateTime(QDate::currentDate(), QTime(0, 0));
    };
    env.translate = [&translated](const QString& statement,
                                  const dialect::TranslationTarget& target, Catalog& catalog) {
        dialect::TranslationResult t = dialect::translateStatement(statement, target, catalog);
        translated.append({t.text, !t.skipExecution});
        return t;
    };

    const double cpuBefore = cpuSeconds(RUSAGE_SELF);
    QElapsedTimer timer;
    timer.start();
    const RunResult report = runScript(session, script, options, env, ui);
    const Timing timing{timer.nsecsElapsed() / 1e9, cpuSeconds(RUSAGE_SELF) - cpuBefore};
    if (report.outcome != RunOutcome::Completed)
        std::fprintf(stderr, "runner: run ended as %d %s (log %s)\n", int(report.outcome),
                     qPrintable(report.error), qPrintable(report.logPath));
    else
        QFile::remove(report.logPath);  // the next round writes a log of the same name
    return timing;
}

// The same statements, each committed with its ledger row as the runner commits them.
QString isqlScript(const QList<Translated>& translated) {
    QString out =
        QStringLiteral("SET AUTODDL OFF;\n") + kLedgerTable + QStringLiteral(";\nCOMMIT;\n");
    for (qsizetype i = 0; i < translated.size(); ++i) {
        if (!translated[i].executed) continue;
        QString statement = translated[i].text;
        while (statement.endsWith(u';')) statement.chop(1);
        out += statement + QStringLiteral(";\n");
        out += QStringLiteral(
                   "insert into GER_SQL_EXECUTADO (GUID_SQL, SQL_EXECUTADO, DTA_EXECUCAO)  values "
                   "('%1', '%2', CURRENT_TIMESTAMP);\nCOMMIT;\n")
                   .arg(guidFor(int(i) + 1), encipherStatement(translated[i].text));
    }
    return out;
}

Timing runIsql(const QString& database, const QString& scriptPath) {
    QProcess isql;
    const double cpuBefore = cpuSeconds(RUSAGE_CHILDREN);
    QElapsedTimer timer;
    timer.start();
    isql.start(
        QStringLiteral("isql-fb"),
        {QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-user"), kUser,
         QStringLiteral("-password"), kPassword, QStringLiteral("-i"), scriptPath, database});
    isql.waitForFinished(-1);
    const Timing timing{timer.nsecsElapsed() / 1e9, cpuSeconds(RUSAGE_CHILDREN) - cpuBefore};
    if (isql.exitCode() != 0)
        std::fprintf(stderr, "isql-fb: exit %d\n%s\n%s\n", isql.exitCode(),
                     isql.readAllStandardError().constData(), qPrintable(scriptPath));
    return timing;
}

QString freshDatabase(const QTemporaryDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    db::createFirebirdDatabase(path, kUser, kPassword);
    if (!forcedWrites())
        QProcess::execute(
            QStringLiteral("gfix"),
            {QStringLiteral("-write"), QStringLiteral("async"), QStringLiteral("-user"), kUser,
             QStringLiteral("-password"), kPassword, path});
    return path;
}

// As quorvane-cli runs its commands: on a thread whose stack lets the engine run in place.
Timing onDeepStack(const std::function<Timing()>& work) {
    Timing timing;
    std::unique_ptr<QThread> thread(QThread::create([&] { timing = work(); }));
    thread->setStackSize(db::firebird::EngineThread::kStackBytes);
    thread->start();
    thread->wait();
    return timing;
}

Timing fastest(const Timing& a, const Timing& b) {
    return {std::min(a.wall, b.wall), std::min(a.cpu, b.cpu)};
}

}  // namespace

// Alternates the two sides on fresh databases and keeps each side's fastest round, so that a
// busy machine disturbs the comparison less.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("QV_BENCH_KEEP"));
    QDir::setCurrent(dir.path());
    const QStringList script = benchScript();
    const int rounds = std::max(1, qEnvironmentVariableIntValue("QV_BENCH_ROUNDS") > 0
                                       ? qEnvironmentVariableIntValue("QV_BENCH_ROUNDS")
                                       : 3);
    const QString scriptPath = dir.filePath("isql.sql");

    Timing runner{1e9, 1e9}, isql{1e9, 1e9};
    for (int round = 1; round <= rounds; ++round) {
        QList<Translated> translated;
        const QString name = QStringLiteral("runner%1.fdb").arg(round);
        const QString database = freshDatabase(dir, name);
        runner =
            fastest(runner, onDeepStack([&] { return runRunner(database, script, translated); }));
        if (round == 1) {
            QFile file(scriptPath);
            if (!file.open(QIODevice::WriteOnly)) return 1;
            file.write(isqlScript(translated).toUtf8());
        }
        isql = fastest(
            isql, runIsql(freshDatabase(dir, QStringLiteral("isql%1.fdb").arg(round)), scriptPath));
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double peakMb = usage.ru_maxrss / 1024.0;

    std::printf("runner_bench: %lld statements, forced writes %s, fastest of %d rounds\n",
                static_cast<long long>(script.size()), forcedWrites() ? "on" : "off", rounds);
    std::printf("          wall      processor\n");
    std::printf("runner   %8.3f s  %8.3f s\n", runner.wall, runner.cpu);
    std::printf("isql-fb  %8.3f s  %8.3f s\n", isql.wall, isql.cpu);
    std::printf("ratio    %8.3f    %8.3f    (target for the wall time <= 1.10)\n",
                runner.wall / isql.wall, runner.cpu / isql.cpu);
    std::printf("peak memory of the runner %.1f MB (target < 80 MB)\n", peakMb);
    return 0;
}
