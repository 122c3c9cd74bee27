#pragma once
// Runs one of the programs as a user does, and reads the run logs it leaves behind.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "common/LogFile.h"

namespace qv::test {

struct ProgramResult {
    int exitCode = -1;  // -1 when the program crashed or was killed
    QString out, err;   // written as UTF-8 to pipes on every system
};

// Standard input stays open and nothing is written to it: a program that waited on it would
// run into the time-out, which fails the test.
inline ProgramResult runProgram(
    const QString& program, const QStringList& args, const QString& workDir, int timeoutMs,
    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workDir);
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " did not end in time";
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

inline QStringList logsIn(const QString& dir) {
    return QDir(dir).entryList({"LogExecucao_*.txt"}, QDir::Files, QDir::Name);
}

// A run log's or a settings file's lines (CR LF).
inline QStringList fileLines(const QString& path) {
    return codePageFileText(path).value_or(QString()).split("\r\n", Qt::SkipEmptyParts);
}

}  // namespace qv::test
