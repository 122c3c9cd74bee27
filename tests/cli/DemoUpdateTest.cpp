// The embedded update on the demo database, through the program as a user runs it.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/ProgramRun.h"
#include "common/QtPrinters.h"
#include "support/FirebirdFixture.h"

namespace {

using Result = qv::test::ProgramResult;
using qv::test::fileLines;

Result cli(const QStringList& args, const QString& workDir) {
    return qv::test::runProgram(QStringLiteral(QV_CLI_PATH), args, workDir, 300000);
}

QString scalar(const QString& database, const QString& sql) {
    const auto rows = qv::test::queryFirebird(database, sql);
    return rows.isEmpty() ? QString() : rows.first().first().toString().trimmed();
}

// Rows that a doubled update would double, and the version.
QStringList state(const QString& database) {
    QStringList out{scalar(database, "select VERSAO from GER_DBVERSAO")};
    for (const char* table : {"GER_PARAMETRO", "SIS_MENU", "NIS_SERVICO", "MOB_PAIS",
                              "OFI_TIPO_SERVICO", "EFD_REINF_EVENTO", "FIS_NCM_CEST"})
        out << QStringLiteral("%1 %2").arg(
            table, scalar(database, QStringLiteral("select count(*) from %1").arg(table)));
    return out;
}

class DemoUpdate : public ::testing::Test {
  protected:
    QTemporaryDir work;
    QString demo = work.filePath("demo");
    QString database = demo + "/DEMO.FDB";

    // Runs the update; its log must hold its header only.
    int runUpdate() {
        const Result r = cli({"run", "--dir", demo}, work.path());
        const QStringList log = fileLines(r.out.trimmed());
        EXPECT_EQ(log.size(), 1) << log.join('\n').toStdString() << r.err.toStdString();
        return r.exitCode;
    }
};

TEST_F(DemoUpdate, BuildsTheBaselineAndTakesTheUpdateCleanlyOnceAndHarmlesslyAgain) {
    const Result created = cli({"demo", "--dir", demo}, work.path());
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    EXPECT_EQ(QDir(demo).entryList(QDir::Files, QDir::Name),
              QStringList({"DEMO.FDB", "conexao.dat", "senhabd.dat"}));
    EXPECT_EQ(fileLines(demo + "/conexao.dat"),
              QStringList({"BANCODADOS=INTERBASE", "DATABASE=" + QDir::toNativeSeparators(database),
                           "DIRATUALIZACAO=" + QDir::toNativeSeparators(demo)}));
    // The password and where it is used are the owner's alone. Windows has no group and other
    // permission bits: there the user's own folder keeps them.
#ifndef Q_OS_WIN
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    for (const char* settings : {"/conexao.dat", "/senhabd.dat"})
        EXPECT_EQ(QFile::permissions(demo + settings) & others, QFile::Permissions()) << settings;
#endif
    EXPECT_EQ(scalar(database, "select VERSAO from GER_DBVERSAO"), "5.17");
    EXPECT_EQ(scalar(database, "select count(*) from GER_SQL_EXECUTADO"), "0");

    EXPECT_EQ(runUpdate(), 0);
    const QStringList updated = state(database);
    EXPECT_EQ(updated, QStringList({"5.18", "GER_PARAMETRO 52", "SIS_MENU 36", "NIS_SERVICO 47",
                                    "MOB_PAIS 18", "OFI_TIPO_SERVICO 16", "EFD_REINF_EVENTO 14",
                                    "FIS_NCM_CEST 10"}));
    const int recorded = scalar(database, "select count(*) from GER_SQL_EXECUTADO").toInt();
    EXPECT_GT(recorded, 900);

    // At 5.18 the script's version condition stops the run before its statements.
    EXPECT_EQ(runUpdate(), 2);
    EXPECT_EQ(state(database), updated);

    // Put back at 5.17, every statement runs again: the ledger silences the expected
    // failures, and nothing is doubled.
    qv::test::execFirebird(database, {"update GER_DBVERSAO set VERSAO = '5.17'"});
    EXPECT_EQ(runUpdate(), 0);
    EXPECT_EQ(state(database), updated);
    EXPECT_GT(scalar(database, "select count(*) from GER_SQL_EXECUTADO").toInt(), recorded);
}

TEST_F(DemoUpdate, UsesAFolderThatHoldsOtherFilesOnlyWhenForced) {
    ASSERT_TRUE(QDir().mkpath(demo));
    QFile other(demo + "/notas.txt");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();

    const Result refused = cli({"demo", "--dir", demo}, work.path());
    EXPECT_EQ(refused.exitCode, 73);
    EXPECT_TRUE(refused.err.contains("--force")) << refused.err.toStdString();
    EXPECT_FALSE(QFile::exists(database));

    ASSERT_EQ(cli({"demo", "--dir", demo, "--force"}, work.path()).exitCode, 0);
    qv::test::execFirebird(database, {"update GER_DBVERSAO set VERSAO = '9.99'"});
    // Forced again, the database is made afresh; the other file stays.
    ASSERT_EQ(cli({"demo", "--force", "--dir", demo}, work.path()).exitCode, 0);
    EXPECT_EQ(scalar(database, "select VERSAO from GER_DBVERSAO"), "5.17");
    EXPECT_TRUE(QFile::exists(demo + "/notas.txt"));
}

// --force replaces the demo's own database and settings, never anyone else's settings files.
TEST_F(DemoUpdate, ForceStopsAtSettingsFilesThatAreNotTheDemos) {
    struct Case {
        const char* name;
        const char* file;
        QByteArray content;  // empty: a folder of that name
    };
    const Case cases[] = {
        {"a customer's conexao.dat", "conexao.dat",
         "BANCODADOS=INTERBASE\r\nDATABASE=/srv/cliente/BASE.FDB\r\nDIRATUALIZACAO=/srv\r\n"},
        {"a customer's conexao.dat for another system", "conexao.dat",
         "BANCODADOS=SQLSERVER\r\nDATABASE=servidor\r\n"},
        {"a customer's senhabd.dat", "senhabd.dat", "+(//+'/-/,/1'&/)\r\n"},
        {"a folder named conexao.dat", "conexao.dat", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString path = folder.filePath(c.file);
        if (c.content.isEmpty()) {
            ASSERT_TRUE(QDir(folder.path()).mkdir(c.file));
        } else {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        const Result r = cli({"demo", "--dir", folder.path(), "--force"}, work.path());
        EXPECT_EQ(r.exitCode, 73);
        EXPECT_TRUE(r.err.contains(QDir::toNativeSeparators(path))) << r.err.toStdString();
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{c.file});
        if (!c.content.isEmpty()) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), c.content);
        }
    }
}

TEST_F(DemoUpdate, DefaultFolderIsDemoInTheWorkingFolder) {
    ASSERT_EQ(cli({"demo"}, work.path()).exitCode, 0);
    EXPECT_EQ(scalar(database, "select VERSAO from GER_DBVERSAO"), "5.17");
    EXPECT_EQ(cli({"demo", "--bogus"}, work.path()).exitCode, 64);
}

}  // namespace
