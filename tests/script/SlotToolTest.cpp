// The build-time tool as the build runs it: a script it cannot cut stops the build with a
// message and leaves no unit behind.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "common/QtPrinters.h"

namespace {

// exitCode stays -1 unless the tool exits normally.
struct Result {
    int exitCode = -1;
    QString err;
};

Result runTool(const QStringList& args) {
    QProcess p;
    // The tool's path comes from the QV_SLOTS_TOOL macro.
    p.start(QStringLiteral(QV_SLOTS_TOOL), args);
    // Waits up to 60 s for the tool to finish.
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardError())};
}

// Writes `lines` CRLF-ended statements, each with the same GUID tag and a distinct number.
QString writeScript(const QTemporaryDir& dir, int lines) {
    QByteArray text;
    for (int i = 1; i <= lines; ++i)
        text += "{GUID_X}UPDATE T SET A = " + QByteArray::number(i) + ";\r\n";
    const QString path = dir.filePath("update.sql");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(text);
    return path;
}

TEST(SlotTool, WritesNineUnitsForAScriptThatFits) {
    QTemporaryDir dir;
    const QString out = dir.filePath("units");
    const Result r = runTool({"--units", out, "--max-lines", "10", writeScript(dir, 100)});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 9);
}

TEST(SlotTool, FailsWithAMessageAndWritesNothingWhenTheScriptNeedsMoreSlots) {
    QTemporaryDir dir;
    const QString out = dir.filePath("units");
    // 100 lines at one per piece need 100 pieces against 99 slots, so the tool must exit with 1
    // and write no unit.
    const Result r = runTool({"--units", out, "--max-lines", "1", writeScript(dir, 100)});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("error: ")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("needs 100 pieces, more than the 99 slots")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(out + "/Script1.cpp"));
}

TEST(SlotTool, RefusesMissingScriptsAndWrongArguments) {
    QTemporaryDir dir;
    // Refused in turn: a script path that does not exist, no script argument, and a max-lines of
    // zero.
    EXPECT_EQ(runTool({"--units", dir.path(), dir.filePath("missing.sql")}).exitCode, 1);
    EXPECT_EQ(runTool({"--units", dir.path()}).exitCode, 1);
    EXPECT_EQ(runTool({"--units", dir.path(), "--max-lines", "0", writeScript(dir, 3)}).exitCode,
              1);
}

}  // namespace
