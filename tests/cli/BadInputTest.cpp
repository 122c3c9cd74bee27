// What the command line says and leaves behind when it is fed bad input. Every run keeps its
// standard input open and unanswered: an unattended run must never wait on it.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <memory>

#include "common/ProgramRun.h"
#include "common/QtPrinters.h"
#include "db/SettingsFiles.h"
#include "db/firebird/CreateDatabase.h"
#include "support/FirebirdFixture.h"

using namespace qv;

namespace {

// Two minutes per run, passed to every program run in this file, so a run that hangs fails its row
// instead of holding up the suite.
constexpr int kTimeoutMs = 120000;

void writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    // ASSERT_TRUE inside a void helper returns only from this helper, so a file that cannot be
    // opened fails the test while the row still goes on to run the program.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
}

const QByteArray kVersionTable =
    "CREATE TABLE GER_DBVERSAO (VERSAO VARCHAR(10), RELEASE_BANCO INTEGER)";
// GUID_SQL holds at most 36 characters; the row with a 37-character GUID depends on this width.
const QByteArray kLedgerTable =
    "CREATE TABLE GER_SQL_EXECUTADO (GUID_SQL VARCHAR(36), SQL_EXECUTADO VARCHAR(8000) "
    "CHARACTER SET ASCII, DTA_EXECUCAO TIMESTAMP)";
const QByteArray kNewTableGuid = "8DC6FF9D-F25B-4B49-A1A5-CD7C6ECD6A21";
// The statement every updating row runs: T_NOVA is what checkDatabase looks for, and kNewTableGuid
// is the ledger entry it expects wherever the ledger table exists.
const QByteArray kNewTable = "{GUID_" + kNewTableGuid + "}CREATE TABLE T_NOVA (A INTEGER);\n";

// One row's folder: the settings, the database, the script and where the program runs.
struct RowFolder {
    // Removed with everything in it when the RowFolder goes out of scope at the end of each row.
    QTemporaryDir folder;
    QString database;  // a file path or host/port:path; empty when the row has none
    // Set only by database517; rows naming a path or a server address leave it null, and snapshot
    // then skips the database.
    std::unique_ptr<test::FirebirdDatabase> local;
    QStringList args;  // after the command's name
    // Rows for another command overwrite this before runCli reads it.
    QString command = QStringLiteral("run");
    // Initialised from folder, so folder must stay declared above this member; a row may point it
    // elsewhere to move where the log is written.
    QString workDir = folder.path();
    // Not owned: the test body sets it only for rows with needsServer, and the server outlives
    // every row.
    test::FirebirdServer* server = nullptr;

    QString path(const QString& name) const { return folder.filePath(name); }
    void file(const QString& name, const QByteArray& content) { writeFile(path(name), content); }
    // Writes DATABASE from the database member as it stands, so callers set database first; extra
    // lines go after the two fixed ones, each ended with CRLF.
    void settings(const QByteArray& extra = {}) {
        file("conexao.dat",
             "BANCODADOS=INTERBASE\r\nDATABASE=" + database.toLocal8Bit() + "\r\n" + extra);
    }
    // A database at 5.17 with its version table (and ledger), and settings naming it.
    void database517(bool versionTable = true, bool ledger = true) {
        // Replacing local drops any earlier database, so a row calls this at most once.
        local = std::make_unique<test::FirebirdDatabase>();
        database = local->path();
        if (versionTable)
            local->exec({kVersionTable, "INSERT INTO GER_DBVERSAO VALUES ('5.17', 0)"});
        if (ledger) local->exec(kLedgerTable);
        // With the defaults the settings read, for example, BANCODADOS=INTERBASE and the new
        // database's path, and the table holds version 5.17.
        settings();
    }
    void script(const QByteArray& text) {
        file("s.sql", text);
        // Appends another --script pair on each call, so a row writes one script only.
        args << "--script" << path("s.sql");
    }
    QList<QVariantList> rows(const QString& sql) const {
        // Goes through the database string, so it reaches a local file and a server address the
        // same way.
        return test::queryFirebird(database, sql);
    }
};

// Unrecorded: the header and the line on statements the ledger could not record.
enum class Log { None, Header, Error, Unrecorded };
enum class Db { Unchanged, Updated };

// One bad input: prepare fills a fresh folder, and the other fields are what the run must show
// afterwards.
struct Row {
    const char* input;
    void (*prepare)(RowFolder&);
    int exitCode;
    const char* message;  // found in standard error; empty: not looked for
    Log log;              // None: no file at all appears in the folder
    Db db;                // for rows with a database
    // Rows with this set are skipped when no Firebird server could be started.
    bool needsServer = false;
    // Null skips checkPassword; an empty string expects an empty password.
    const char* password = nullptr;  // what the settings reader makes of senhabd.dat
};

QByteArray megabyteOf(char c) {
    // 1 << 20 is 1,048,576 bytes, which puts any file holding it over the 1 MiB limit.
    return QByteArray(1 << 20, c);
}

// Long lines that keep the file within the settings files' 1 MiB.
QByteArray longLineOf(char c) {
    // 400 << 10 is 409,600 bytes; two such lines plus the header lines make about 819,300 bytes,
    // still under 1,048,576.
    return QByteArray(400 << 10, c);
}

void sparseFile(const QString& path, qint64 size) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(size)) << path.toStdString();
}

// What Windows Notepad writes when told to save as "Unicode".
QByteArray notepadUnicode(const QByteArray& utf8) {
    // WriteBom puts the byte order mark before the UTF-16LE text, as the row's title describes.
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    return utf16(QString::fromUtf8(utf8));
}

// Each row runs in its own temporary folder; the table's order changes nothing, because no row
// sees another's files.
const Row kRows[] = {
    {"conexao.dat missing", [](RowFolder&) {}, 3,
     "conexao.dat not found; connecting with the defaults", Log::None, Db::Unchanged},
    {"conexao.dat empty", [](RowFolder& s) { s.file("conexao.dat", {}); }, 3,
     "conexao.dat\" não informa o banco de dados (DATABASE=).", Log::None, Db::Unchanged},
    {"conexao.dat binary",
     [](RowFolder& s) {
         s.file("conexao.dat", QByteArray::fromHex("fffe0001") + "BANCODADOS" +
                                   QByteArray::fromHex("003d809f0d0d0a1b"));
     },
     3, "está em UTF-16; salve-o como texto ANSI", Log::None, Db::Unchanged},
    {"conexao.dat a folder", [](RowFolder& s) { QDir(s.folder.path()).mkdir("conexao.dat"); }, 3,
     "conexao.dat\" é uma pasta, não um arquivo.", Log::None, Db::Unchanged},
    {"conexao.dat with long lines beside good ones",
     [](RowFolder& s) {
         s.database517();
         // Neither long line sets a value the run needs, so the run must skip them and still reach
         // the database named above them.
         s.settings("// " + longLineOf('x') + "\r\n[USUARIO_ORACLE]=" + longLineOf('y') + "\r\n");
         s.script(kNewTable);
     },
     0, "", Log::Header, Db::Updated},
    {"a database name of 400 KiB",
     [](RowFolder& s) { s.file("conexao.dat", "DATABASE=/tmp/" + longLineOf('z') + "\r\n"); }, 3,
     "Erro tentando conectar com o Banco de Dados", Log::None, Db::Unchanged},
    {"conexao.dat larger than 1 MiB",
     [](RowFolder& s) {
         s.database517();
         // The comment line alone is 1,048,576 bytes, so the file goes over the limit even before
         // its other lines are counted.
         s.settings("// " + megabyteOf('x') + "\r\n");
     },
     64, "conexao.dat\" tem mais de 1 MiB; não é um arquivo de configuração.", Log::None,
     Db::Unchanged},
    {"conexao.dat that is a device",
     [](RowFolder& s) { QFile::link("/dev/zero", s.path("conexao.dat")); }, 64,
     "conexao.dat\" não é um arquivo comum", Log::None, Db::Unchanged},
    {"senhabd.dat larger than 1 MiB",
     [](RowFolder& s) {
         s.database517();
         // Points DIRATUALIZACAO at the row's folder, where the senhabd.dat written below is
         // placed.
         s.settings("DIRATUALIZACAO=" + s.folder.path().toLocal8Bit() + "\r\n");
         s.file("senhabd.dat", megabyteOf('p') + "\r\n");
     },
     64, "senhabd.dat\" tem mais de 1 MiB", Log::None, Db::Unchanged},
    {"an unknown system word: SQL Server is tried",
     [](RowFolder& s) {
         s.file("conexao.dat", "BANCODADOS=FIREBIRD\r\nDATABASE=127.0.0.1:1,db\r\n");
     },
     3, "Erro tentando conectar com o Banco de Dados", Log::None, Db::Unchanged},
    {"senhabd.dat empty",
     [](RowFolder& s) {
         s.database517();
         s.settings("DIRATUALIZACAO=" + s.folder.path().toLocal8Bit() + "\r\n");
         // An empty senhabd.dat still lets the run update, and the row's last field expects the
         // settings reader to make an empty password of it.
         s.file("senhabd.dat", {});
         s.script(kNewTable);
     },
     0, "", Log::Header, Db::Updated, false, ""},
    {"senhabd.dat shorter than the positions",
     [](RowFolder& s) {
         s.database517();
         s.settings("DIRATUALIZACAO=" + s.folder.path().toLocal8Bit() + "\r\n");
         s.file("senhabd.dat", "ab\r\n");  // 24 characters, read past the end
         s.script(kNewTable);
     },
     0, "", Log::Header, Db::Updated, false, "@@@@@@@@@@@@@@@@@@@@@@@1"},
    {"a database path that does not exist",
     [](RowFolder& s) {
         // Never created: local and server stay null, so no snapshot is taken and the database
         // check is skipped.
         s.database = s.path("absent.fdb");
         s.settings();
     },
     3, "Erro tentando conectar com o Banco de Dados", Log::None, Db::Unchanged},
    {"a wrong password",
     [](RowFolder& s) {
         s.database = s.server->url("wrong.fdb");
         // Made with the fixture's own credentials, so only the password the settings choose is
         // wrong.
         db::createFirebirdDatabase(s.database, test::kFirebirdUser, test::kFirebirdPassword);
         // The second built-in password, which this server does not know.
         s.settings("[USUARIOPADRAOFIREBIRD]=NAO\r\n");
     },
     3, "Your user name and password are not defined", Log::None, Db::Unchanged, true},
    {"a server that is down",
     [](RowFolder& s) {
         // Neither local nor server is set, so checkDatabase has nothing to compare for this row.
         s.database = QStringLiteral("127.0.0.1/1:/srv/absent.fdb");
         s.settings();
     },
     3, "Erro tentando conectar com o Banco de Dados", Log::None, Db::Unchanged},
    {"a database without GER_DBVERSAO, embedded script", [](RowFolder& s) { s.database517(false); },
     2, "Versão Atual do Banco [] ", Log::Header, Db::Unchanged},
    {"a database without GER_SQL_EXECUTADO",
     [](RowFolder& s) {
         // A version table but no ledger: the update must still apply, and checkDatabase then
         // expects no ledger entry.
         s.database517(true, false);
         s.script(kNewTable);
     },
     0, "", Log::Header, Db::Updated},
    {"a script without its last terminator",
     [](RowFolder& s) {
         s.database517();
         // The lone statement has no terminator; the run must stop before sending it, and the
         // log's last line ends with the message.
         s.script("CREATE TABLE T_NOVA (A INTEGER)\n");
     },
     3, "O comando que começa na linha 1 não tem o ';' final.", Log::Error, Db::Unchanged},
    {"DATAVALIDADE= that is not a date",
     [](RowFolder& s) {
         s.database517();
         s.script("DATAVALIDADE=amanha;\n" + kNewTable);
     },
     3, "'amanha' não é uma data válida (comando da linha 1)", Log::Error, Db::Unchanged},
    {"a script with a NUL byte, which would end it there",
     [](RowFolder& s) {
         s.database517();
         // The DROP after the NUL would remove the version table if it were read; the expected
         // exit code and the unchanged database show that the check runs before even the first
         // statement.
         s.script(kNewTable + QByteArray(1, '\0') + "DROP TABLE GER_DBVERSAO;\n");
     },
     64, "s.sql: line 2 holds a NUL byte", Log::None, Db::Unchanged},
    {"a script saved as Unicode by Notepad",
     [](RowFolder& s) {
         s.database517();
         // The script bytes are the same statement encoded by notepadUnicode.
         s.script(notepadUnicode(kNewTable));
     },
     64, "s.sql is UTF-16 text (little-endian)", Log::None, Db::Unchanged},
    {"a script that is a device",
     [](RowFolder& s) {
         s.database517();
         // Bypasses script(), since no file is written; the argument names the device directly.
         s.args << "--script"
                << "/dev/zero";
     },
     64, "/dev/zero is not a regular file", Log::None, Db::Unchanged},
    {"a script larger than 512 MiB",
     [](RowFolder& s) {
         s.database517();
         // (512 << 20) + 1 is 536,870,913 bytes, one byte over the limit; resize extends the file
         // without writing its bytes.
         sparseFile(s.path("s.sql"), (qint64(512) << 20) + 1);
         s.args << "--script" << s.path("s.sql");
     },
     64, "s.sql is larger than 512 MiB", Log::None, Db::Unchanged},
    {"a script in a one-byte code page",
     [](RowFolder& s) {
         s.database517();
         s.script(kNewTable + "INSERT INTO T_NOVA VALUES (1); -- a\xE7\xE3o\n");
     },
     64, "s.sql: line 2 is not UTF-8 text", Log::None, Db::Unchanged},
    {"a GUID on two statements: told, and the run goes on",
     [](RowFolder& s) {
         s.database517();
         s.script(kNewTable + "\n{GUID_" + kNewTableGuid + "}CREATE TABLE T_OUTRA (A INTEGER);\n");
     },
     0, "warning: lines 1, 3: GUID 8DC6FF9D-F25B-4B49-A1A5-CD7C6ECD6A21 is on more than one",
     Log::Header, Db::Updated},
    {"a GUID too long for the ledger: told, the run goes on and says what it could not record",
     [](RowFolder& s) {
         s.database517();
         // The trailing 7 makes 37 characters, one more than GUID_SQL holds; the statement still
         // runs, and its missing record gives the second log line and the exit code of 1.
         s.script(kNewTable + "{GUID_" + kNewTableGuid + "7}CREATE TABLE T_OUTRA (A INTEGER);\n");
     },
     1, "warning: line 2: GUID 8DC6FF9D-F25B-4B49-A1A5-CD7C6ECD6A217 has 37 characters",
     Log::Unrecorded, Db::Updated},
    {"MAXIMOREGISTROS= that is not a number",
     [](RowFolder& s) {
         s.database517();
         // The run goes on past this directive with exit code 0 and still applies the table.
         s.script("MAXIMOREGISTROS=abc;\n" + kNewTable);
     },
     0, "", Log::Header, Db::Updated},
    {"a NUMERIC without precision",
     [](RowFolder& s) {
         s.database517();
         s.script("\n\nCREATE TABLE T_NOVA (A NUMERIC, B INTEGER);\n");
     },
     3, "não é um valor inteiro válido (comando da linha 3)", Log::Error, Db::Unchanged},
    {"a test version that nobody answers",
     [](RowFolder& s) {
         s.database517();
         // The question goes unanswered on the open standard input, so the run ends there with the
         // database untouched.
         s.script("VERSAO_ATUALIZACAO=5.18T;\n" + kNewTable);
     },
     2, "Deseja continuar?", Log::Header, Db::Unchanged},
    {"a log folder that cannot be written",
     [](RowFolder& s) {
         s.database517();
         s.script(kNewTable);
         s.workDir = QStringLiteral("/proc");  // not even root creates files there
     },
     3, "Não foi possível gravar o arquivo de LOG: /proc/LogExecucao_", Log::None, Db::Unchanged},
    {"the demo folder already used",
     [](RowFolder& s) {
         // A command other than run: with no database set, only the folder and the output are
         // checked.
         s.command = QStringLiteral("demo");
         s.file("notes.txt", "mine\n");
     },
     73, "is not empty", Log::None, Db::Unchanged},
};

test::ProgramResult runCli(const RowFolder& s) {
    // The row's own arguments come after --dir and its folder, for example run --dir <folder>
    // --script <folder>/s.sql.
    QStringList args{s.command, "--dir", s.folder.path()};
    return test::runProgram(QV_CLI_PATH, args + s.args, s.workDir, kTimeoutMs);
}

QStringList entries(const QString& dir) {
    // Takes in hidden entries and sorts by name, so two listings of the same folder compare equal.
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// The user's tables, the version row and the ledger: what a run may change.
QString snapshot(const RowFolder& s) {
    // Empty when the row named no database or named one that was never created or served, such as
    // a path that does not exist; checkDatabase takes an empty result as nothing to compare.
    if (s.database.isEmpty() || (!s.local && !s.server)) return {};
    QStringList parts;
    // Names are trimmed because the catalogue pads them, which would otherwise defeat the
    // contains() checks; for a fresh database517 the result is
    // "GER_DBVERSAO,GER_SQL_EXECUTADO,5.17".
    for (const auto& row : s.rows("select trim(RDB$RELATION_NAME) from RDB$RELATIONS "
                                  "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1"))
        parts << row.first().toString();
    if (parts.contains("GER_DBVERSAO"))
        for (const auto& row : s.rows("select VERSAO from GER_DBVERSAO"))
            parts << row.first().toString();
    if (parts.contains("GER_SQL_EXECUTADO"))
        for (const auto& row : s.rows("select GUID_SQL from GER_SQL_EXECUTADO order by 1"))
            parts << "ledger " + row.first().toString();
    return parts.join(',');
}

// The files in the folder before the run are given as before, so anything prepare wrote is not
// counted as left behind.
void checkLog(const Row& row, const RowFolder& s, const QStringList& before,
              const test::ProgramResult& o) {
    const QStringList logs = test::logsIn(s.workDir);
    if (row.log == Log::None) {
        EXPECT_EQ(entries(s.folder.path()), before) << "nothing may be left behind";
        EXPECT_TRUE(logs.isEmpty());
        EXPECT_TRUE(o.out.isEmpty()) << "no log is named: " << o.out.toStdString();
        return;
    }
    // ASSERT only leaves this helper, so a row without exactly one log skips the line checks below
    // but still gets its database checked.
    ASSERT_EQ(logs.size(), 1);
    const QString log = QDir(s.workDir).filePath(logs.first());
    // The run prints the log's path, and nothing else, on standard output.
    EXPECT_EQ(o.out.trimmed(), QDir::toNativeSeparators(log));
    const QStringList lines = test::fileLines(log);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().startsWith("Base: "));
    if (row.log == Log::Header) {
        EXPECT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
    }
    if (row.log == Log::Unrecorded) {
        EXPECT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
        EXPECT_TRUE(
            lines.last().startsWith("1 comando(s) executado(s) não puderam ser registrados"))
            << lines.last().toStdString();
    }
    if (row.log == Log::Error) {
        EXPECT_TRUE(lines.last().startsWith("Erro:  ")) << lines.last().toStdString();
        // Error rows keep the message to be found both at the end of the log's last line and in
        // standard error.
        EXPECT_TRUE(lines.last().endsWith(row.message)) << lines.last().toStdString();
    }
}

void checkDatabase(const Row& row, const RowFolder& s, const QString& before) {
    // When there was no snapshot before the run, there is nothing to compare afterwards.
    if (before.isEmpty()) return;
    if (row.db == Db::Unchanged) {
        EXPECT_EQ(snapshot(s), before);
    } else {
        const QString after = snapshot(s);
        EXPECT_TRUE(after.contains("T_NOVA")) << after.toStdString();
        // The statement is recorded wherever the database keeps a ledger.
        EXPECT_EQ(after.contains("ledger " + kNewTableGuid), after.contains("GER_SQL_EXECUTADO"))
            << after.toStdString();
    }
}

void checkPassword(const Row& row, const RowFolder& s) {
    if (!row.password) return;
    // Reads the settings the way the program does, from the row's folder with a trailing
    // separator.
    EXPECT_EQ(db::readSettings(s.folder.path() + '/').password, row.password);
}

// Devices under /dev and the unwritable /proc are Linux's: Windows has neither.
bool linuxOnly(const Row& row) {
#ifdef Q_OS_WIN
    // Matches rows by their titles, so renaming the device rows or the /proc row changes which
    // rows run on Windows.
    return QString::fromUtf8(row.input).contains(QStringLiteral("device")) ||
           QString::fromUtf8(row.input) == QStringLiteral("a log folder that cannot be written");
#else
    Q_UNUSED(row);
    return false;
#endif
}

}  // namespace

TEST(BadInput, EachIsToldClearlyAndLeavesNothingHalfDone) {
    QString reason;
    // A null server leaves the reason filled in; only rows that need a server are skipped then.
    const std::unique_ptr<test::FirebirdServer> server = test::FirebirdServer::start(reason);
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.input);
        if (linuxOnly(row)) {
            std::printf("skipped '%s': Linux's devices and /proc only\n", row.input);
            continue;
        }
        if (row.needsServer && !server) {
            std::printf("skipped '%s': no Firebird server here: %s\n", row.input,
                        reason.toLocal8Bit().constData());
            continue;
        }
        RowFolder s;
        // Rows that do not need the server leave it null, so snapshot relies on their local
        // database only.
        s.server = row.needsServer ? server.get() : nullptr;
        row.prepare(s);
        // Both are taken after prepare and before the run, so they show what the run itself
        // changed.
        const QStringList filesBefore = entries(s.folder.path());
        const QString dbBefore = snapshot(s);

        const test::ProgramResult o = runCli(s);
        EXPECT_EQ(o.exitCode, row.exitCode) << o.err.toStdString();
        // With an empty message this always holds; the output is cut to 2,000 characters so that a
        // huge error text does not flood the failure report.
        EXPECT_TRUE(o.err.contains(row.message)) << o.err.left(2000).toStdString();
        checkLog(row, s, filesBefore, o);
        checkDatabase(row, s, dbBefore);
        checkPassword(row, s);
    }
}

TEST(BadInput, SwitchWithoutItsValueIsNamed) {
    struct Case {
        QStringList args;
        const char* message;
    };
    const Case cases[] = {
        {{"run", "--dir"}, "--dir needs a value"},
        {{"run", "--yes", "--script"}, "--script needs a value"},
        {{"run", "--dir", "--yes"}, "--dir needs a value"},
        {{"run", "--script", "--dir", "."}, "--script needs a value"},
        {{"demo", "--dir"}, "--dir needs a value"},
        {{"demo", "--dir", "--force"}, "--dir needs a value"},
        {{"translate", "--dbms"}, "--dbms needs a value"},
        {{"translate", "--dbms", "db2", "--oracle-version"}, "--oracle-version needs a value"},
        {{"translate", "--oracle-version", "--dbms", "db2"}, "--oracle-version needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QTemporaryDir work;
        const test::ProgramResult o =
            test::runProgram(QV_CLI_PATH, c.args, work.path(), kTimeoutMs);
        EXPECT_EQ(o.exitCode, 64);
        // The value-less switch must be reported as ": <message>" followed by a newline.
        EXPECT_TRUE(o.err.contains(QStringLiteral(": %1\n").arg(c.message))) << o.err.toStdString();
        // A switch followed by another switch must not be taken for a stray argument.
        EXPECT_FALSE(o.err.contains("unexpected argument")) << o.err.toStdString();
        EXPECT_EQ(o.out, "");
        // The working folder is a fresh temporary one, so any entry in it was made by the refused
        // run.
        EXPECT_EQ(entries(work.path()), QStringList()) << "nothing is created";
    }
}
