/*
 * Runs the command line's translate subcommand on script files and checks what it prints for each
 * database system, without connecting to one. The DryRun fixture writes each script to one file in
 * its temporary folder, starts the program with the options followed by that path, and collects
 * the exit code and both outputs decoded as UTF-8. Translated statements go to standard output and
 * warnings and errors to standard error, so each test checks both streams. Other tests cover bad
 * options, files that are not UTF-8 text, and the embedded script used when no path is given.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "common/QtPrinters.h"
#include "core/BuildLanguage.h"
#include "core/texts/UserTexts.h"
#include "script/Scripts.h"

namespace {

struct Result {
    // Stays -1 only if the process never gives an exit code.
    int exitCode = -1;
    QString out;
    QString err;
};

class DryRun : public ::testing::Test {
  protected:
    // Overwrites the same script.sql on each call and appends its path after the options, so calls
    // in one test do not mix.
    Result run(const QStringList& options, const QByteArray& script) {
        const QString path = dir.filePath("script.sql");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(script);
        f.close();
        return runWith(options + QStringList{path});
    }
    Result runWith(const QStringList& arguments) {
        QProcess p;
        // The subcommand goes first, then the caller's options.
        p.start(QUORVANE_CLI, QStringList{"translate"} + arguments);
        // Thirty seconds; a failed wait is recorded, and whatever output exists is still returned.
        EXPECT_TRUE(p.waitForFinished(30000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    // One folder per test, shared by all the runs in that test.
    QTemporaryDir dir;
};

// Lines end in CRLF; the commented-out first line and the commented last line appear in none of
// the expected outputs.
const QByteArray kScript =
    "//VERSAO_ATUALIZACAO=7.02;\r\n"
    "VERSAOBANCO=7.01;\r\n"
    "{GUID_A-1}CREATE TABLE ABC (\r\n"
    "  QTD NUMBER(3),\r\n"
    "  DATA_CAD DATE);\r\n"
    "{ORACLE}TRY DROP INDEX ABC_I;\r\n"
    "{SQLSERVER}TRY DROP INDEX ABC_I ON ABC;\r\n"
    "INSERT INTO ABC (DESCRICAO) VALUES ('Sem data, NUMBER MODIFY');\r\n"
    "ALTER TABLE ABC MODIFY QTD NOT NULL;\r\n"
    "DROP CHECK_CONSTRAINT QTD ABC;\r\n"
    "CREATE INDEX ABC_DESCRICAO_MUITO_LONGA_I ON ABC (QTD);\r\n"
    "{ORACLE}{PROCEDURE}CREATE PROCEDURE P AS BEGIN NULL# END;\r\n"
    "{ORACLE}{EXEC_PROCEDURE}P;\r\n"
    "EXECUTA_CODIGO_DELPHI=Rotina1;\r\n"
    "ESPERA;\r\n"
    "FECHA;\r\n"
    "//comentário;\r\n";

}  // namespace

TEST_F(DryRun, PrintsWhatEachSystemReceives) {
    // Each pair is the options and the whole standard output they must produce: the statements
    // tagged for Oracle or SQL Server appear only for those systems, and only the Oracle output
    // drops the trailing semicolons.
    const std::pair<QStringList, const char*> cases[] = {
        {{"--dbms", "interbase"},
         "-- withheld: VERSAOBANCO=7.01;\n"
         "-- GUID: A-1\n"
         "CREATE TABLE ABC (   QTD SMALLINT,   DATA_CAD DATE)\n"
         "INSERT INTO ABC (DESCRICAO) VALUES ('Sem data, NUMBER MODIFY');\n"
         "-- withheld: ALTER TABLE ABC ALTER QTD ;\n"
         "-- then: update RDB$RELATION_FIELDS set  RDB$NULL_FLAG = 1 where (RDB$FIELD_NAME = "
         "'QTD') and  "
         "(RDB$RELATION_NAME = 'ABC')\n"
         "-- withheld: DROP CHECK_CONSTRAINT QTD ABC;\n"
         "CREATE INDEX ABC_DESCRICAO_MUITO_LONGA_I ON ABC (QTD);\n"
         "-- routine: Rotina1\n"
         "-- pause\n"
         "-- reconnect\n"},
        {{"--dbms", "oracle", "--index-space"},
         "-- withheld: VERSAOBANCO=7.01\n"
         "-- GUID: A-1\n"
         "CREATE TABLE ABC (   QTD NUMBER(3),   DATA_CAD DATE)\n"
         "-- tolerated\n"
         "DROP INDEX ABC_I\n"
         "INSERT INTO ABC (DESCRICAO) VALUES ('Sem data, NUMBER MODIFY')\n"
         "ALTER TABLE ABC MODIFY QTD NOT NULL\n"
         "-- withheld: DROP CHECK_CONSTRAINT QTD ABC\n"
         "CREATE INDEX ABC_DESCRICAO_MUITO_LONGA_I ON ABC (QTD) TABLESPACE BROVIKINDICES\n"
         "CREATE PROCEDURE P AS BEGIN NULL; END;\n"
         "-- procedure: P\n"
         "-- routine: Rotina1\n"
         "-- pause\n"
         "-- reconnect\n"},
        {{"--dbms", "db2"},
         "-- withheld: VERSAOBANCO=7.01;\n"
         "-- GUID: A-1\n"
         "CREATE TABLE ABC (   QTD SMALLINT,   DATA_CAD TIMESTAMP)\n"
         "INSERT INTO ABC (DESCRICAO) VALUES ('Sem data, NUMBER MODIFY');\n"
         "ALTER TABLE ABC ALTER COLUMN QTD SET NOT NULL;\n"
         "-- then: CALL ADMIN_CMD('REORG TABLE QTV.ABC ALLOW READ ACCESS')\n"
         "-- withheld: DROP CHECK_CONSTRAINT QTD ABC;\n"
         "CREATE INDEX SCRICAOMUITOLONGAI ON ABC (QTD);\n"
         "-- routine: Rotina1\n"
         "-- pause\n"
         "-- reconnect\n"},
        {{"--dbms", "sqlserver", "--index-space"},
         "-- withheld: VERSAOBANCO=7.01;\n"
         "-- GUID: A-1\n"
         "CREATE TABLE ABC (   QTD NUMERIC(3),   DATA_CAD DATETIME);\n"
         "-- tolerated\n"
         "DROP INDEX ABC_I ON ABC;\n"
         "INSERT INTO ABC (DESCRICAO) VALUES ('Sem data, NUMBER MODIFY');\n"
         "ALTER TABLE ABC ALTER COLUMN QTD NOT NULL;\n"
         "-- withheld: DROP CHECK_CONSTRAINT QTD ABC;\n"
         "CREATE INDEX ABC_DESCRICAO_MUITO_LONGA_I ON ABC (QTD) ON BrovikIndices;\n"
         "-- routine: Rotina1\n"
         "-- pause\n"
         "-- reconnect\n"},
    };
    // Every system must succeed with nothing on standard error.
    for (const auto& [options, expected] : cases) {
        const Result r = run(options, kScript);
        EXPECT_EQ(r.exitCode, 0) << options.join(' ').toStdString();
        EXPECT_EQ(r.out, QString::fromUtf8(expected)) << options.join(' ').toStdString();
        EXPECT_EQ(r.err, "");
    }
}

// What the command line tells the user reaches a pipe as UTF-8, accents and all, on every
// system; Windows' code page would otherwise turn them into its own bytes or question marks.
TEST_F(DryRun, AccentedMessagesReachAPipeAsUtf8) {
    const QString folder = dir.filePath(QString::fromUtf8("Produção"));
    ASSERT_TRUE(QDir(folder).mkpath("conexao.dat"));  // a folder where the file should be
    QProcess p;
    p.start(QUORVANE_CLI, {"run", "--dir", folder});
    ASSERT_TRUE(p.waitForFinished(30000));
    // Built from the same user text and separators the program uses, so the check does not depend
    // on the wording, only on the bytes being UTF-8.
    const QString said =
        qv::texts::userTexts(qv::kBuildLanguage)
            .settingsFileIsFolder.arg(QDir::toNativeSeparators(folder + "/conexao.dat"));
    const QByteArray err = p.readAllStandardError();
    // The hex dump shows the raw bytes the pipe got when they differ.
    EXPECT_TRUE(err.contains(said.toUtf8())) << err.toHex().toStdString();
}

TEST_F(DryRun, OracleVersionSelectsTaggedStatements) {
    const QByteArray script =
        "{ORACLE11}CREATE TABLE A (X INTEGER);\n{ORACLE12}CREATE TABLE B (X INTEGER);\n";
    // With no version given, the ORACLE12 statement is chosen; 11.2 selects the ORACLE11 one
    // instead.
    EXPECT_EQ(run({"--dbms", "oracle"}, script).out, "CREATE TABLE B (X INTEGER)\n");
    EXPECT_EQ(run({"--dbms", "oracle", "--oracle-version", "11.2"}, script).out,
              "CREATE TABLE A (X INTEGER)\n");
}

// As a run sends them: the directive word withholds only as written, or upper-cased by the case
// rule when the statement holds no data word.
TEST_F(DryRun, LowerCaseDirectiveInADataStatementIsSent) {
    // The first statement holds the word update, so it is sent as written; the second is withheld
    // and shown upper-cased.
    EXPECT_EQ(run({"--dbms", "interbase"}, "versaobanco=5.17 update;\nversaobanco=5.17;\n").out,
              "versaobanco=5.17 update;\n-- withheld: VERSAOBANCO=5.17;\n");
}

TEST_F(DryRun, FailingStatementStopsWithItsFirstLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"CREATE TABLE A (X INTEGER);\nALTER TABLE A\n ADD B NUMBER(P);\nCREATE TABLE C (Y "
         "INTEGER);\n",
         "line 2: "},
        {"CREATE TABLE A (X INTEGER);\nCREATE TABLE B\n (Y INTEGER)\n", "line 2: "},
    };
    for (const auto& [script, where] : cases) {
        const Result r = run({"--dbms", "db2"}, script);
        EXPECT_EQ(r.exitCode, 1) << script;
        // Only the statement before the failure is printed; the later CREATE TABLE C must not
        // appear.
        EXPECT_EQ(r.out, "CREATE TABLE A (X INTEGER);\n") << script;
        EXPECT_TRUE(r.err.contains(where)) << r.err.toStdString();
    }
}

TEST_F(DryRun, BadOptionsAreUsageErrors) {
    // No --dbms, an unknown system, a version that is not a number and an unknown switch must each
    // give the same exit code with nothing on standard output.
    for (const QStringList& options : {QStringList{}, QStringList{"--dbms", "mysql"},
                                       QStringList{"--dbms", "oracle", "--oracle-version", "x"},
                                       QStringList{"--dbms", "db2", "--verbose"}}) {
        const Result r = run(options, "X;\n");
        EXPECT_EQ(r.exitCode, 64) << options.join(' ').toStdString();
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(DryRun, ScriptFilesThatAreNotUtf8TextAreRefusedBeforeAnyStatement) {
    const QString text = QString::fromUtf8("CREATE TABLE AÇÃO (X INTEGER);\r\nDROP TABLE B;\r\n");
    const auto utf16 = [&](QStringEncoder::Encoding encoding, bool bom) {
        QStringEncoder encoder(
            encoding, bom ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
        return QByteArray(encoder(text));
    };
    const std::pair<QByteArray, QStringList> cases[] = {
        {QByteArray("A;\r\nB;\r\nC") + '\0' + "D;\r\nE;\r\n", {"line 3 holds a NUL byte"}},
        {QByteArray("A;\rB;\n\n") + '\0' + ";", {"line 4 holds a NUL byte"}},
        {utf16(QStringEncoder::Utf16LE, true), {"UTF-16", "little-endian"}},
        {utf16(QStringEncoder::Utf16BE, true), {"UTF-16", "big-endian"}},
        {utf16(QStringEncoder::Utf16LE, false), {"UTF-16", "little-endian"}},
        {utf16(QStringEncoder::Utf16BE, false), {"UTF-16", "big-endian"}},
        {"A;\r\nINSERT INTO T VALUES ('a\xE7\xE3o');\r\n", {"line 2 is not UTF-8"}},
        {"A;\n\xEF\xBF\xBD;\nB\xC3;\n", {"line 3 is not UTF-8"}},
    };
    for (const auto& [script, messages] : cases) {
        SCOPED_TRACE(script.toHex().toStdString());
        const Result r = run({"--dbms", "interbase"}, script);
        EXPECT_EQ(r.exitCode, 64);
        EXPECT_EQ(r.out, "");
        for (const QString& message : messages)
            EXPECT_TRUE(r.err.contains(message)) << r.err.toStdString();
        // Every refusal names the file, whatever the reason.
        EXPECT_TRUE(r.err.contains("script.sql")) << r.err.toStdString();
    }
    // UTF-8 with or without its byte order mark is what a script file is.
    const Result plain = run({"--dbms", "interbase"}, text.toUtf8());
    EXPECT_EQ(plain.exitCode, 0);
    EXPECT_EQ(plain.out, QString::fromUtf8("CREATE TABLE AÇÃO (X INTEGER);\nDROP TABLE B;\n"));
    EXPECT_EQ(run({"--dbms", "interbase"}, "\xEF\xBB\xBF" + text.toUtf8()).out, plain.out);
}

TEST_F(DryRun, WarnsOnStandardErrorOfGuidsTheLedgerCannotRecord) {
    // 37 characters, one more than the ledger's GUID column holds.
    const QString longGuid = "0A1B2C3D-0001-4000-8000-00000000A0017";
    const QString script = QStringLiteral(
                               "{GUID_X}CREATE TABLE A (X INTEGER);\n"
                               "{GUID_%1}CREATE TABLE B (X INTEGER);\n"
                               "\n"
                               "{GUID_X}DROP TABLE A;\n")
                               .arg(longGuid);
    const Result r = run({"--dbms", "interbase"}, script.toUtf8());
    EXPECT_EQ(r.exitCode, 0);
    // Standard output is what it is without the warnings.
    EXPECT_EQ(r.out, QStringLiteral("-- GUID: X\nCREATE TABLE A (X INTEGER);\n"
                                    "-- GUID: %1\nCREATE TABLE B (X INTEGER);\n"
                                    "-- GUID: X\nDROP TABLE A;\n")
                         .arg(longGuid));
    EXPECT_TRUE(r.err.contains("warning: lines 1, 4: GUID X is on more than one statement"))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("warning: line 2: GUID " + longGuid + " has 37 characters"))
        << r.err.toStdString();
    // Told for the system asked about: each of these statements runs on one system only.
    const QByteArray tagged =
        "{GUID_X}{INTERBASE}CREATE TABLE A (X INTEGER);\n"
        "{GUID_X}{ORACLE}CREATE TABLE A (X NUMBER);\n";
    // Each system receives only one of the two X statements, so neither run warns of a repeated
    // GUID.
    EXPECT_EQ(run({"--dbms", "oracle"}, tagged).err, "");
    EXPECT_EQ(run({"--dbms", "interbase"}, tagged).err, "");
}

// The rule takes "TRY" out of COUNTRY all the same; standard error names the line and the word,
// for the statements of the system asked about.
TEST_F(DryRun, WarnsOfATryTakenFromInsideAWord) {
    const QByteArray script =
        "{GUID_X}TRY DROP INDEX I;\n"
        "\n"
        "UPDATE CLIENTE SET COUNTRY = 'BR';\n"
        "{ORACLE}UPDATE CLIENTE SET COUNTRY = 'PT';\n";
    const Result r = run({"--dbms", "interbase"}, script);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out,
              "-- GUID: X\n-- tolerated\nDROP INDEX I;\n-- tolerated\nUPDATE CLIENTE SET "
              "COUN = 'BR';\n");
    EXPECT_EQ(r.err,
              "quorvane-cli translate: warning: line 3: the TRY that marks the statement's failure "
              "as tolerated is taken from the word COUNTRY, which the statement then holds without "
              "those three letters\n");
}

TEST_F(DryRun, EmbeddedScriptIsTheDefaultAndTranslatesOnEveryKind) {
    // The embedded lines joined with LF, written to a file, must translate the same as the run
    // given no file.
    const QByteArray embedded = qv::embeddedScriptLines().join('\n').toUtf8();
    for (const char* kind : {"interbase", "oracle", "db2", "sqlserver"}) {
        const Result byDefault = runWith({"--dbms", kind});
        EXPECT_EQ(byDefault.exitCode, 0) << kind << byDefault.err.toStdString();
        EXPECT_EQ(byDefault.err, "");
        // The embedded script must yield more than 1,000 lines for each system.
        EXPECT_GT(byDefault.out.count('\n'), 1000) << kind;
        EXPECT_EQ(run({"--dbms", kind}, embedded).out, byDefault.out) << kind;
    }
}
