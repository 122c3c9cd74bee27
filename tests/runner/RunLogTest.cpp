// The log file itself: one of its own for every run, and the system's reason when it cannot be
// written.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/QtPrinters.h"
#include "runner/RunLog.h"
#include "runner/RunnerFixture.h"

#ifdef Q_OS_UNIX
#include <sys/resource.h>

#include <csignal>
#endif

using namespace qv;
using namespace qv::test;

TEST(RunnerLogFile, RunsInTheSameMillisecondKeepTheirOwnLogs) {
    ScriptedRun r(DatabaseKind::SqlServer);
    r.server().failContaining("DROP", "boom");
    const QString first = QStringLiteral("LogExecucao_20240305140709999.txt");
    const QStringList expected = {first, "LogExecucao_20240305140710000.txt",
                                  "LogExecucao_20240305140710001.txt"};
    for (int i = 0; i < 3; ++i) {
        // The preparation names every run by the same clock.
        r.options.logFileName = first;
        const RunResult rep = r.run(i == 0 ? QStringList{"DROP TABLE X;"} : QStringList{});
        EXPECT_EQ(rep.logPath, r.dir.path() + "/work/" + expected.at(i));
        EXPECT_EQ(r.ui.messages.last(), "SQL Finalizado. Veja Arquivo de LOG - " + expected.at(i));
    }
    EXPECT_EQ(readLog(r.dir.path() + "/work/" + first).size(), 2);  // not replaced

    EXPECT_EQ(nextLogFileName("LogExecucao_20251231235959999.txt"),
              "LogExecucao_20260101000000000.txt");
    for (const QString other :
         {"log.txt", "LogExecucao_2024.txt", "LogExecucao_2024030514070900x.txt"})
        EXPECT_EQ(nextLogFileName(other), "") << other.toStdString();
}

TEST(RunnerLogFile, ANameTakenByOtherThanALogEndsTheRunBeforeAnyStatement) {
    ScriptedRun r(DatabaseKind::SqlServer);
    r.options.logFileName = QStringLiteral("taken.txt");
    QFile taken(r.logFile());
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("someone else's");
    taken.close();
    const RunResult rep = r.run({"CREATE TABLE T (A INT);"});
    EXPECT_EQ(rep.outcome, RunOutcome::Error);
    EXPECT_TRUE(r.sent().isEmpty());
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readAll(), "someone else's");
}

#ifdef Q_OS_UNIX
// A disk that fills takes part of a line, then refuses the rest. A file size limit does the
// same without a full disk: the refusal is then "File too large" instead of "No space left".
[[noreturn]] void writePastTheSizeLimit(const QString& path) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
        RunLog log;
        if (!log.create(path)) std::_Exit(2);
        log.writeLine(QString(60, QLatin1Char('a')));
        log.writeLine(QString(60, QLatin1Char('b')));
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", QString::fromUtf8(e.what()).toLocal8Bit().constData());
        std::_Exit(0);
    }
    std::_Exit(1);
}

TEST(RunnerLogFile, AFullDiskIsToldWithTheSystemsReason) {
    QTemporaryDir dir;
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    EXPECT_EXIT(writePastTheSizeLimit(dir.path() + "/log.txt"), testing::ExitedWithCode(0),
                reason.toStdString());
}
#endif
