// Reading conexao.dat and senhabd.dat.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/QtPrinters.h"
#include "core/CodePage.h"
#include "core/texts/UserTexts.h"
#include "db/PasswordScrambling.h"
#include "db/SettingsFiles.h"

namespace qv::db {
namespace {

// An ASSERT in a void helper returns only from the helper, so the calling test goes on after a
// failed open.
void writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Each test gets a fresh temporary folder, removed when the test ends.
class SettingsFilesTest : public ::testing::Test {
  protected:
    QString folder() const { return dir.path() + '/'; }

    void write(const QString& name, const QByteArray& content) {
        writeFile(dir.filePath(name), content);
    }

    // The settings in the test's folder, read in Portuguese.
    ConnectionSettings read() const { return readSettings(folder()); }

    QTemporaryDir dir;
};

// Going by the cases: a BANCODADOS value other than ORACLE, DB2 or INTERBASE gives SQL Server, and
// these values are case-sensitive. A line that begins with // after blanks is ignored, but a
// trailing "// note" stays in the value. A line containing DATABASE takes what follows its first
// '=', or the whole line when there is none. Any value containing NAO followed by nothing or a
// blank clears the Firebird default for good; a later SIM does not restore it.
TEST_F(SettingsFilesTest, ConexaoDatLines) {
    struct Case {
        const char* content;
        DatabaseKind kind;
        const char* base;
        const char* oracleUser;
        bool firebirdDefault;
    };
    const Case cases[] = {
        {"", DatabaseKind::Firebird, "z", "QTV", true},
        {"BANCODADOS=INTERBASE\nDATABASE=/data/x.fdb\n", DatabaseKind::Firebird, "/data/x.fdb",
         "QTV", true},
        {"BANCODADOS=ORACLE", DatabaseKind::Oracle, "z", "QTV", true},
        {"BANCODADOS=Oracle", DatabaseKind::SqlServer, "z", "QTV", true},
        {"BANCODADOS=FIREBIRD", DatabaseKind::SqlServer, "z", "QTV", true},
        {"BANCODADOS=DB2", DatabaseKind::Db2, "z", "QTV", true},
        {"BANCODADOS=DB2\nBANCODADOS=ORACLE\n", DatabaseKind::Oracle, "z", "QTV", true},
        {"   // DATABASE=commented\n", DatabaseKind::Firebird, "z", "QTV", true},
        {"DATABASE=srv:db // note\r\n", DatabaseKind::Firebird, "srv:db // note", "QTV", true},
        {"DATABASE = srv", DatabaseKind::Firebird, " srv", "QTV", true},
        {"DATABASE", DatabaseKind::Firebird, "DATABASE", "QTV", true},
        {"database=lower", DatabaseKind::Firebird, "z", "QTV", true},
        {"BANCODADOS=ORACLE;DATABASE=X", DatabaseKind::Oracle, "ORACLE;DATABASE=X", "QTV", true},
        {"[USUARIO_ORACLE]=DATABASEUSER", DatabaseKind::Firebird, "DATABASEUSER", "DATABASEUSER",
         true},
        {"[USUARIO_ORACLE]=SCOTT=TIGER ", DatabaseKind::Firebird, "z", "SCOTT=TIGER ", true},
        {"[USUARIOPADRAOFIREBIRD]=nao", DatabaseKind::Firebird, "z", "QTV", false},
        {"[USUARIOPADRAOFIREBIRD]= NAO", DatabaseKind::Firebird, "z", "QTV", false},
        {"[USUARIOPADRAOFIREBIRD]=NAO  x", DatabaseKind::Firebird, "z", "QTV", false},
        {"[USUARIOPADRAOFIREBIRD]=NAOX", DatabaseKind::Firebird, "z", "QTV", true},
        {"[USUARIOPADRAOFIREBIRD]=N\xc3\x83O", DatabaseKind::Firebird, "z", "QTV", true},
        {"[USUARIOPADRAOFIREBIRD]=NAO\n[USUARIOPADRAOFIREBIRD]=SIM\n", DatabaseKind::Firebird, "z",
         "QTV", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        // "DATABASE=z" comes first, so z is the database whenever the case's own lines set none.
        write("conexao.dat", QByteArray("DATABASE=z\n") + c.content);  // later lines override
        const ConnectionSettings settings = read();
        EXPECT_EQ(settings.kind, c.kind);
        EXPECT_EQ(settings.database, QString::fromUtf8(c.base));
        EXPECT_EQ(settings.oracleUser, QString::fromUtf8(c.oracleUser));
        EXPECT_EQ(settings.defaultFirebirdUser, c.firebirdDefault);
    }
}

// UTF-8, ASCII and empty codesets need no converter and give an empty name; ISO sets are named as
// given.
TEST(CodePage, LocaleCharacterSets) {
    const std::pair<const char*, const char*> cases[] = {{"UTF-8", ""},
                                                         {"utf8", ""},
                                                         {"ANSI_X3.4-1968", ""},
                                                         {"", ""},
                                                         {"ISO-8859-1", "ISO-8859-1"},
                                                         {"ISO-8859-15", "ISO-8859-15"}};
    for (const auto& [codeset, name] : cases)
        EXPECT_EQ(converterNameFor(codeset), QByteArray(name)) << codeset;
}

// The update folder is cut to 200 characters and the Oracle user to 100, while the database is
// kept whole.
TEST_F(SettingsFilesTest, LengthCuts) {
    ConnectionSettings settings;
    applySettingsLine(settings, "DIRATUALIZACAO=" + QString(300, 'd'));
    EXPECT_EQ(settings.updateFolder.size(), 200);
    applySettingsLine(settings, "[USUARIO_ORACLE]=" + QString(300, 'u'));
    EXPECT_EQ(settings.oracleUser.size(), 100);
    applySettingsLine(settings, "DATABASE=" + QString(300, 'b'));
    EXPECT_EQ(settings.database.size(), 300);
}

// senhabd.dat in the settings folder is not read: without conexao.dat there is no update folder,
// so the default password remains.
TEST_F(SettingsFilesTest, NoConexaoDatGivesTheDefaults) {
    write("senhabd.dat", scramblePassword("abc").toUtf8());
    const ConnectionSettings settings = read();
    EXPECT_EQ(settings.kind, DatabaseKind::Firebird);
    EXPECT_EQ(settings.database, "");
    EXPECT_EQ(settings.oracleUser, "QTV");
    EXPECT_TRUE(settings.defaultFirebirdUser);
    EXPECT_EQ(settings.password, "vorplitanes");
}

// The password is read from senhabd.dat in the DIRATUALIZACAO folder, and only its first line
// counts.
TEST_F(SettingsFilesTest, PasswordFileInTheUpdateFolder) {
    struct Case {
        const char* subfolder;  // the update folder is dir + this
        const char* fileName;   // where the password file is written, relative to dir
        const char* expected;
    };
    const Case cases[] = {
        {"/sist", "sist/senhabd.dat", "fromSist"},
        {"/sist/", "sist/senhabd.dat", "fromSist"},
        // Written on Windows, read alike everywhere: "\\" is a separator, as for /DIR=.
        {"/sist\\", "sist/senhabd.dat", "backslash"},
        {"\\sist\\", "sist/senhabd.dat", "backslashes"},
        {"\\sist", "sist/senhabd.dat", "slashAdded"},
        {"/sist ", "sist /senhabd.dat", "blank"},      // the trailing blank stays
        {"/none", "sist/senhabd.dat", "vorplitanes"},  // no file there: default kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subfolder);
        QTemporaryDir local;
        const QString file = local.filePath(c.fileName);
        // mkpath creates the folder part of fileName, including "sist " with its blank.
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile pw(file);
        ASSERT_TRUE(pw.open(QIODevice::WriteOnly));
        // The file is written in the code page with CRLF endings and a second line, which must be
        // ignored.
        pw.write(toCodePage(scramblePassword(c.expected) + "\r\nsecond line\r\n"));
        pw.close();
        // On Windows the folder as its users write it: C:\Users\...
        const QString folder = QDir::toNativeSeparators(local.path()) + c.subfolder;
        write("conexao.dat", ("DATABASE=x\nDIRATUALIZACAO=" + folder + "\n").toUtf8());
        EXPECT_EQ(read().password, QString(c.expected));
    }
}

// An empty file in the update folder gives an empty password, not the default. Without
// DIRATUALIZACAO the default stays.
TEST_F(SettingsFilesTest, EmptyPasswordFileGivesEmptyPasswordAndNoFolderKeepsDefault) {
    write("senhabd.dat", "");
    write("conexao.dat", ("DATABASE=x\nDIRATUALIZACAO=" + dir.path()).toUtf8());
    EXPECT_EQ(read().password, "");

    write("conexao.dat", "DATABASE=x\n");
    EXPECT_EQ(read().password, "vorplitanes");
}

// What the user is told when conexao.dat cannot lead to a connection, in the interface
// language; before, every one of these ended in the driver's "I/O error ... for file """.
TEST_F(SettingsFilesTest, SettingsThatCannotConnectSayWhy) {
    // UTF-16LE is made by putting a NUL after each ASCII byte. The big-endian form shifts that by
    // one byte: a leading NUL, then the last byte dropped.
    const QByteArray settings = "BANCODADOS=INTERBASE\r\nDATABASE=/srv/x.fdb\r\n";
    QByteArray utf16le;
    for (char c : settings) utf16le.append(c).append('\0');
    const QByteArray utf16be = QByteArray(1, '\0') + utf16le.chopped(1);
    // What the user is told, from the texts of the case's language.
    enum class Told { NoDatabase, Utf16, NulBytes, Folder };
    struct Case {
        const char* input;
        QByteArray content;  // written as conexao.dat; a folder of that name when null
        int language;
        Told told;
        DatabaseKind kindSoFar;  // read before the problem, and kept
    };
    const Case cases[] = {
        {"empty", "", 1, Told::NoDatabase, DatabaseKind::Firebird},
        {"empty value", "BANCODADOS=ORACLE\nDATABASE= \n", 2, Told::NoDatabase,
         DatabaseKind::Oracle},
        {"UTF-16 with its mark", "\xFF\xFE" + utf16le, 1, Told::Utf16, DatabaseKind::Firebird},
        {"UTF-16 big-endian without it", utf16be, 2, Told::Utf16, DatabaseKind::Firebird},
        {"binary",
         QByteArray("\x7F"
                    "ELF\x02\x01\x01\0\0\0DATABASE=x",
                    18),
         1, Told::NulBytes, DatabaseKind::Firebird},
        {"a folder, Portuguese", QByteArray(), 1, Told::Folder, DatabaseKind::Firebird},
        {"a folder, Spanish", QByteArray(), 2, Told::Folder, DatabaseKind::Firebird},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        QTemporaryDir local;
        if (c.content.isNull())
            ASSERT_TRUE(QDir(local.path()).mkdir("conexao.dat"));
        else
            writeFile(local.filePath("conexao.dat"), c.content);
        // The message shows the path with native separators, so the expected text is built the
        // same way.
        const QString file = QDir::toNativeSeparators(local.filePath("conexao.dat"));  // as shown
        const texts::UserTexts& t = texts::userTexts(static_cast<Language>(c.language));
        const QString noDatabase = t.settingsFileNamesNoDatabase.arg(file);
        // The folder and empty-database cases give one message. Undecodable files give their
        // reason, a newline, and then the no-database message.
        const QString expected =
            c.told == Told::Folder ? t.settingsFileIsFolder.arg(file)
            : c.told == Told::NoDatabase
                ? noDatabase
                : t.settingsFileUndecodable.arg(file, c.told == Told::Utf16
                                                          ? t.settingsFileIsUtf16
                                                          : t.settingsFileHasNulBytes) +
                      "\n" + noDatabase;
        // readSettings must throw SettingsError. A return is reported as a failure, and any other
        // exception escapes the test.
        try {
            readSettings(local.path() + '/');
            ADD_FAILURE() << "no error";
        } catch (const SettingsError& e) {
            EXPECT_EQ(userMessage(e, t), expected);
            // The kind read before the problem is kept, as "empty value" keeps Oracle.
            EXPECT_EQ(e.settingsSoFar().kind, c.kindSoFar);
        }
    }
}

// A password file that cannot be read ends the reading, and what conexao.dat said still counts.
TEST_F(SettingsFilesTest, UnreadablePasswordFileKeepsWhatConexaoDatSaid) {
    // A folder named senhabd.dat cannot be read as a file.
    QDir(dir.path()).mkdir("senhabd.dat");
    write("conexao.dat",
          ("BANCODADOS=ORACLE\nDATABASE=ORCL\nDIRATUALIZACAO=" + dir.path()).toUtf8());
    try {
        read();
        ADD_FAILURE() << "no error";
    } catch (const SettingsError& e) {
        EXPECT_EQ(
            userMessage(e, texts::userTexts(Language::Portuguese)),
            texts::userTexts(Language::Portuguese)
                .settingsFileIsFolder.arg(QDir::toNativeSeparators(dir.filePath("senhabd.dat"))));
        EXPECT_EQ(e.settingsSoFar().kind, DatabaseKind::Oracle);
        EXPECT_EQ(e.settingsSoFar().database, "ORCL");
        // The password file failed, so the password is still the default.
        EXPECT_EQ(e.settingsSoFar().password, "vorplitanes");
    }
}

// conexao.dat and senhabd.dat come from the customer's Windows machine in Windows-1252; the
// accented symbols of a scrambled password must survive, or the login fails.
TEST_F(SettingsFilesTest, FilesWrittenInWindows1252OrUtf8) {
    const QString password = "Mekovw";  // scrambled, each of these is an accented capital
    const QString scrambled = scramblePassword(password);
    // The check proves the scrambled line holds a non-ASCII symbol, so a wrong decoding would
    // change the password.
    ASSERT_TRUE(scrambled.contains(QString::fromUtf8("Ó")));
    const QString conexao = QString::fromUtf8(
                                "// Conexão do cliente\r\nDATABASE=srv:C:\\Dados\\Produção.fdb\r\n"
                                "[USUARIO_ORACLE]=JOÃO\r\nDIRATUALIZACAO=") +
                            dir.path() + "\r\n";
    for (bool windows1252 : {true, false}) {
        SCOPED_TRACE(windows1252 ? "Windows-1252" : "UTF-8");
        const auto encode = [&](const QString& text) {
            // Every character used here has the same code in Latin-1 and Windows-1252, so toLatin1
            // writes a valid 1252 file.
            return windows1252 ? text.toLatin1() : text.toUtf8();  // Latin-1 = 1252 for these
        };
        write("conexao.dat", encode(conexao));
        write("senhabd.dat", encode(scrambled + "\r\n"));
        const ConnectionSettings settings = read();
        EXPECT_EQ(settings.database, QString::fromUtf8("srv:C:\\Dados\\Produção.fdb"));
        EXPECT_EQ(settings.oracleUser, QString::fromUtf8("JOÃO"));
        EXPECT_EQ(settings.password, password);
    }
}

TEST(CodePage, Windows1252WhereTheLocaleCannotRead) {
    // Windows-1252 puts symbols at 0x80..0x9F, while the undefined 0x81 becomes U+0081.
    EXPECT_EQ(fromWindows1252("\x80\x93\x94\x96\xE3\xC7\x81"),
              QString::fromUtf8("€“”–ãÇ\u0081"));  // undefined codes map to themselves
    EXPECT_EQ(fromCodePageOrWindows1252("a\xC3\xA3"), QString::fromUtf8("aã"));  // valid UTF-8
    // "\xE3\x80" is not valid UTF-8, so the whole text is read as 1252: E3 becomes ã and 80
    // becomes €.
    EXPECT_EQ(fromCodePageOrWindows1252("a\xE3\x80"), QString::fromUtf8("aã€"));
}

TEST_F(SettingsFilesTest, BinaryAndVeryLongFilesGiveDefinedResults) {
    QByteArray binary;
    // 131 is odd, so (i * 131 + 7) % 256 takes every byte value once in each 256 steps, the NUL
    // byte included.
    for (int i = 0; i < 4096; ++i) binary.append(char((i * 131 + 7) % 256));
    write("conexao.dat", "BANCODADOS=DB2\nDATABASE=d\n" + binary);
    ConnectionSettings settings;
    // The database line comes before the binary tail, so reading succeeds and keeps DB2.
    EXPECT_NO_THROW(settings = read());
    EXPECT_EQ(settings.kind, DatabaseKind::Db2);

    // The 1,000,000-byte line stays under 1 MiB (1,048,576 bytes), and the BANCODADOS line after
    // it is still read.
    write("conexao.dat", "DATABASE=" + QByteArray(1'000'000, 'x') + "\nBANCODADOS=ORACLE");
    settings = read();
    EXPECT_EQ(settings.database.size(), 1'000'000);
    EXPECT_EQ(settings.kind, DatabaseKind::Oracle);

    // 1 MiB is the most a settings file may hold; one byte more and it is refused unread.
    const QByteArray head = "BANCODADOS=DB2\nDATABASE=d\n// ";
    // head plus filler is exactly 1 << 20 bytes and is read. One byte more makes the file be
    // refused.
    write("conexao.dat", head + QByteArray((1 << 20) - head.size(), 'x'));
    EXPECT_EQ(read().kind, DatabaseKind::Db2);
    write("conexao.dat", head + QByteArray((1 << 20) - head.size() + 1, 'x'));
    try {
        read();
        ADD_FAILURE() << "a file larger than 1 MiB was read";
    } catch (const SettingsError& e) {
        EXPECT_TRUE(refusesFile(e));
    }
}

}  // namespace
}  // namespace qv::db
