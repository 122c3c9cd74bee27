// Reading conexao.dat and senhabd.dat.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/QtPrinters.h"
#include "core/CodePage.h"
#include "db/QTVUtils.h"
#include "db/Settings.h"
#include "db/sql/ScriptedBackend.h"

namespace qv {
namespace {

// A failed open records a fatal failure and returns from this helper only, not from the test that
// called it.
void writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Each test gets its own temporary folder and its own Principal; the constructor sets the Oracle
// user, the password and the Firebird default flag to known values, so a test can tell whether
// reading the files kept or replaced them.
class SettingsTest : public ::testing::Test {
  protected:
    SettingsTest() {
        frm.sPvUsuarioOracle = "QTV";
        frm.SenhadoBanco = "vorplitanes";
        frm.UsuarioPadraoFirebird = true;
    }

    // LeConexaoDat is handed the folder with a trailing slash, the same form the error test builds
    // from its own temporary folder.
    QString folder() const { return dir.path() + '/'; }

    void write(const QString& name, const QByteArray& content) {
        writeFile(dir.filePath(name), content);
    }

    QTemporaryDir dir;
    SilentUserInterface ui;
    // Members are built in declaration order, so dir and ui exist before frm, which is given ui.
    Principal frm{std::make_shared<db::ScriptedFactory>(), ui};
};

// Each case is appended after a DATABASE=z line, so an expected base of z means no line of the
// case changed it. Per the table, keys are matched case-sensitively anywhere in the line, and the
// value is all text after the first '=', or the whole line when there is none. So
// "BANCODADOS=ORACLE;DATABASE=X" sets both the kind and the base "ORACLE;DATABASE=X". Lines
// starting with // after blanks are skipped, and a trailing \r is dropped while a trailing // note
// is kept.
TEST_F(SettingsTest, ConexaoDatLines) {
    struct Case {
        const char* content;
        int kind;
        const char* base;
        const char* oracleUser;
        bool firebirdDefault;
    };
    // As the table shows, INTERBASE or no BANCODADOS line gives 0, ORACLE 1, DB2 2, and any other
    // value, the mixed-case Oracle included, 3; the last BANCODADOS line wins. A
    // USUARIOPADRAOFIREBIRD value whose first word is NAO in any case clears the flag, while NAOX
    // or the accented form do not, and a later SIM does not set it again.
    const Case cases[] = {
        {"", 0, "z", "QTV", true},
        {"BANCODADOS=INTERBASE\nDATABASE=/data/x.fdb\n", 0, "/data/x.fdb", "QTV", true},
        {"BANCODADOS=ORACLE", 1, "z", "QTV", true},
        {"BANCODADOS=Oracle", 3, "z", "QTV", true},
        {"BANCODADOS=FIREBIRD", 3, "z", "QTV", true},
        {"BANCODADOS=DB2", 2, "z", "QTV", true},
        {"BANCODADOS=DB2\nBANCODADOS=ORACLE\n", 1, "z", "QTV", true},
        {"   // DATABASE=commented\n", 0, "z", "QTV", true},
        {"DATABASE=srv:db // note\r\n", 0, "srv:db // note", "QTV", true},
        {"DATABASE = srv", 0, " srv", "QTV", true},
        {"DATABASE", 0, "DATABASE", "QTV", true},
        {"database=lower", 0, "z", "QTV", true},
        {"BANCODADOS=ORACLE;DATABASE=X", 1, "ORACLE;DATABASE=X", "QTV", true},
        {"[USUARIO_ORACLE]=DATABASEUSER", 0, "DATABASEUSER", "DATABASEUSER", true},
        {"[USUARIO_ORACLE]=SCOTT=TIGER ", 0, "z", "SCOTT=TIGER ", true},
        {"[USUARIOPADRAOFIREBIRD]=nao", 0, "z", "QTV", false},
        {"[USUARIOPADRAOFIREBIRD]= NAO", 0, "z", "QTV", false},
        {"[USUARIOPADRAOFIREBIRD]=NAO  x", 0, "z", "QTV", false},
        {"[USUARIOPADRAOFIREBIRD]=NAOX", 0, "z", "QTV", true},
        {"[USUARIOPADRAOFIREBIRD]=N\xc3\x83O", 0, "z", "QTV", true},
        {"[USUARIOPADRAOFIREBIRD]=NAO\n[USUARIOPADRAOFIREBIRD]=SIM\n", 0, "z", "QTV", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        // A new Principal per case, since values read in one case would otherwise carry over into
        // the next.
        Principal fresh(std::make_shared<db::ScriptedFactory>(), ui);
        fresh.sPvUsuarioOracle = "QTV";
        fresh.UsuarioPadraoFirebird = true;
        write("conexao.dat", QByteArray("DATABASE=z\n") + c.content);  // later lines override
        LeConexaoDat(fresh, folder());
        EXPECT_EQ(fresh.BancoDados, c.kind);
        EXPECT_EQ(fresh.BaseDados, QString::fromUtf8(c.base));
        EXPECT_EQ(fresh.sPvUsuarioOracle, QString::fromUtf8(c.oracleUser));
        EXPECT_EQ(fresh.UsuarioPadraoFirebird, c.firebirdDefault);
    }
}

// Per these cases, converterNameFor gives an empty name for UTF-8 spelled either way, for plain
// ASCII and for an empty codeset, and passes an ISO-8859 set name through unchanged.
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

// aplicaLinhaConexao applies one line at a time and writes the update folder to its out-parameter;
// from 300 characters the update folder is cut to 200 and the Oracle user to 100, while the
// database keeps all 300.
TEST_F(SettingsTest, LengthCuts) {
    QString updateFolder;
    aplicaLinhaConexao(frm, "DIRATUALIZACAO=" + QString(300, 'd'), updateFolder);
    EXPECT_EQ(updateFolder.size(), 200);
    aplicaLinhaConexao(frm, "[USUARIO_ORACLE]=" + QString(300, 'u'), updateFolder);
    EXPECT_EQ(frm.sPvUsuarioOracle.size(), 100);
    aplicaLinhaConexao(frm, "DATABASE=" + QString(300, 'b'), updateFolder);
    EXPECT_EQ(frm.BaseDados.size(), 300);
}

// A missing conexao.dat raises nothing and reads nothing, unlike the empty file in the error test
// below, and senhabd.dat in the same folder is not read either, so the password keeps its default.
TEST_F(SettingsTest, NoConexaoDatReadsNothing) {
    write("senhabd.dat", CodificaSenha("abc").toUtf8());
    LeConexaoDat(frm, folder());
    EXPECT_EQ(frm.BancoDados, 0);
    EXPECT_EQ(frm.BaseDados, "");
    EXPECT_EQ(frm.SenhadoBanco, "vorplitanes");
}

// The password file is looked for in the DIRATUALIZACAO folder, with a slash added when the value
// ends without a separator; only the first line counts, since each file also carries a second line
// that must not reach the password.
TEST_F(SettingsTest, PasswordFileInTheUpdateFolder) {
    struct Case {
        const char* subfolder;  // the update folder is dir + this
        const char* fileName;   // where the password file is written, relative to dir
        const char* expected;
    };
    const Case cases[] = {
        {"/sist", "sist/senhabd.dat", "fromSist"},     {"/sist/", "sist/senhabd.dat", "fromSist"},
#ifdef Q_OS_WIN
        {"/sist\\", "sist\\senhabd.dat", "backslash"},  // appended as it is, no slash added
#else
        // Written on Windows: only Windows reads "\\" as a separator, as for /DIR=.
        {"/sist\\", "sist/senhabd.dat", "backslash"},
        {"\\sist\\", "sist/senhabd.dat", "backslashes"},
        {"\\sist", "sist/senhabd.dat", "slashAdded"},
#endif
        {"/sist ", "sist /senhabd.dat", "blank"},      // the trailing blank stays
        {"/none", "sist/senhabd.dat", "vorplitanes"},  // no file there: default kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subfolder);
        // A separate temporary folder per case, so a file written for an earlier case cannot be
        // found by a later one.
        QTemporaryDir local;
        const QString file = local.filePath(c.fileName);
        // Creates the subfolder, such as "sist " with its trailing blank, before the file is
        // written into it.
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile pw(file);
        ASSERT_TRUE(pw.open(QIODevice::WriteOnly));
        // Written in the code page with CRLF line ends, the second line after the scrambled
        // password.
        pw.write(toCodePage(CodificaSenha(c.expected) + "\r\nsecond line\r\n"));
        pw.close();
        write("conexao.dat",
              ("DATABASE=x\nDIRATUALIZACAO=" + local.path() + c.subfolder + "\n").toUtf8());
        Principal fresh(std::make_shared<db::ScriptedFactory>(), ui);
        fresh.SenhadoBanco = "vorplitanes";
        LeConexaoDat(fresh, folder());
        EXPECT_EQ(fresh.SenhadoBanco, QString(c.expected));
    }
}

TEST_F(SettingsTest, EmptyPasswordFileGivesEmptyPasswordAndNoFolderKeepsDefault) {
    write("senhabd.dat", "");
    write("conexao.dat", ("DATABASE=x\nDIRATUALIZACAO=" + dir.path()).toUtf8());
    LeConexaoDat(frm, folder());
    EXPECT_EQ(frm.SenhadoBanco, "");

    // Without DIRATUALIZACAO no password file is read, though senhabd.dat still sits in the
    // folder.
    frm.SenhadoBanco = "vorplitanes";
    write("conexao.dat", "DATABASE=x\n");
    LeConexaoDat(frm, folder());
    EXPECT_EQ(frm.SenhadoBanco, "vorplitanes");
}

// What the user is told when conexao.dat cannot lead to a connection, in the interface
// language; before, every one of these ended in the driver's "I/O error ... for file """.
TEST_F(SettingsTest, SettingsThatCannotConnectSayWhy) {
    // UTF-16LE is made by following each byte with a zero byte; big-endian is that shifted one
    // byte right, so "BA" gives B\0A\0 and then \0B\0A once the final zero is dropped.
    const QByteArray settings = "BANCODADOS=INTERBASE\r\nDATABASE=/srv/x.fdb\r\n";
    QByteArray utf16le;
    for (char c : settings) utf16le.append(c).append('\0');
    const QByteArray utf16be = QByteArray(1, '\0') + utf16le.chopped(1);
    // content is a QByteArray so a null value, QByteArray(), can mark the folder case, while the
    // empty literal of the first case gives an empty but non-null array that is written as a file.
    struct Case {
        const char* input;
        QByteArray content;  // written as conexao.dat; a folder of that name when null
        int idioma;
        const char* expected;  // %1: the file's name
    };
    // An empty file and a blank DATABASE value both count as no database, and a file that cannot
    // be decoded reports why and then the same missing-database message on a new line. The binary
    // literal is split after \x7F so that E, a hex digit, is not read into that escape, and the
    // explicit length keeps the bytes after the embedded nuls.
    const Case cases[] = {
        {"empty", "", 1, "O arquivo \"%1\" não informa o banco de dados (DATABASE=)."},
        {"empty value", "BANCODADOS=ORACLE\nDATABASE= \n", 2,
         "El fichero \"%1\" no indica la base de datos (DATABASE=)."},
        {"UTF-16 with its mark", "\xFF\xFE" + utf16le, 1,
         "Não foi possível decodificar o arquivo \"%1\": está em UTF-16; salve-o como texto ANSI.\n"
         "O arquivo \"%1\" não informa o banco de dados (DATABASE=)."},
        {"UTF-16 big-endian without it", utf16be, 2,
         "No fue posible decodificar el fichero \"%1\": está en UTF-16; guárdelo como texto "
         "ANSI.\nEl fichero \"%1\" no indica la base de datos (DATABASE=)."},
        {"binary",
         QByteArray("\x7F"
                    "ELF\x02\x01\x01\0\0\0DATABASE=x",
                    18),
         1,
         "Não foi possível decodificar o arquivo \"%1\": contém bytes nulos, não é um arquivo de "
         "texto.\nO arquivo \"%1\" não informa o banco de dados (DATABASE=)."},
        {"a folder, Portuguese", QByteArray(), 1, "\"%1\" é uma pasta, não um arquivo."},
        {"a folder, Spanish", QByteArray(), 2, "\"%1\" es una carpeta, no un fichero."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        QTemporaryDir local;
        if (c.content.isNull())
            ASSERT_TRUE(QDir(local.path()).mkdir("conexao.dat"));
        else
            writeFile(local.filePath("conexao.dat"), c.content);
        Principal fresh(std::make_shared<db::ScriptedFactory>(), ui);
        // 1 gives the Portuguese messages and 2 the Spanish ones, as the cases show.
        fresh.iPvIdioma = c.idioma;
        // The call must throw DbError; returning normally reaches ADD_FAILURE.
        try {
            LeConexaoDat(fresh, local.path() + '/');
            ADD_FAILURE() << "no error";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.message(),
                      QString::fromUtf8(c.expected).arg(local.filePath("conexao.dat")));
        }
    }
}

// conexao.dat and senhabd.dat come from the customer's Windows machine in Windows-1252; the
// accented symbols of a scrambled password must survive, or the login fails.
TEST_F(SettingsTest, FilesWrittenInWindows1252OrUtf8) {
    const QString password = "Mekovw";  // scrambled, each of these is an accented capital
    const QString scrambled = CodificaSenha(password);
    // The scrambled form must hold a non-ASCII symbol, or both encodings below would give the same
    // bytes and the loop would test nothing.
    ASSERT_TRUE(scrambled.contains(QString::fromUtf8("Ó")));
    const QString conexao = QString::fromUtf8(
                                "// Conexão do cliente\r\nDATABASE=srv:C:\\Dados\\Produção.fdb\r\n"
                                "[USUARIO_ORACLE]=JOÃO\r\nDIRATUALIZACAO=") +
                            dir.path() + "\r\n";
    // The same text is read once as Windows-1252 bytes and once as UTF-8, and both must give the
    // same fields.
    for (bool windows1252 : {true, false}) {
        SCOPED_TRACE(windows1252 ? "Windows-1252" : "UTF-8");
        const auto encode = [&](const QString& text) {
            return windows1252 ? text.toLatin1() : text.toUtf8();  // Latin-1 = 1252 for these
        };
        write("conexao.dat", encode(conexao));
        // senhabd.dat sits in dir, which the DIRATUALIZACAO line of conexao.dat points at.
        write("senhabd.dat", encode(scrambled + "\r\n"));
        Principal fresh(std::make_shared<db::ScriptedFactory>(), ui);
        LeConexaoDat(fresh, folder());
        EXPECT_EQ(fresh.BaseDados, QString::fromUtf8("srv:C:\\Dados\\Produção.fdb"));
        EXPECT_EQ(fresh.sPvUsuarioOracle, QString::fromUtf8("JOÃO"));
        EXPECT_EQ(fresh.SenhadoBanco, password);
    }
}

TEST(CodePage, Windows1252WhereTheLocaleCannotRead) {
    EXPECT_EQ(fromWindows1252("\x80\x93\x94\x96\xE3\xC7\x81"),
              QString::fromUtf8("€“”–ãÇ\u0081"));  // undefined codes map to themselves
    EXPECT_EQ(fromCodePageOrWindows1252("a\xC3\xA3"), QString::fromUtf8("aã"));  // valid UTF-8
    // "a\xE3\x80" is not valid UTF-8, since 0xE3 opens a three-byte sequence that has only one
    // following byte, so the whole string falls back to Windows-1252 and gives ã and €.
    EXPECT_EQ(fromCodePageOrWindows1252("a\xE3\x80"), QString::fromUtf8("aã€"));
}

// 131 is odd, so (i * 131 + 7) % 256 takes every byte value once in each 256 steps, nul and line
// ends included, and the 4096 bytes repeat that 16 times; the two lines before them must still be
// read.
TEST_F(SettingsTest, BinaryAndVeryLongFilesGiveDefinedResults) {
    QByteArray binary;
    for (int i = 0; i < 4096; ++i) binary.append(char((i * 131 + 7) % 256));
    write("conexao.dat", "BANCODADOS=DB2\nDATABASE=d\n" + binary);
    EXPECT_NO_THROW(LeConexaoDat(frm, folder()));
    EXPECT_EQ(frm.BancoDados, 2);

    // The 2,000,000-character DATABASE is not cut, and the line after it is still read, turning
    // the kind from 2 to 1.
    write("conexao.dat", "DATABASE=" + QByteArray(2'000'000, 'x') + "\nBANCODADOS=ORACLE");
    LeConexaoDat(frm, folder());
    EXPECT_EQ(frm.BaseDados.size(), 2'000'000);
    EXPECT_EQ(frm.BancoDados, 1);
}

}  // namespace
}  // namespace qv
