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

class SettingsTest : public ::testing::Test {
  protected:
    SettingsTest() {
        frm.sPvUsuarioOracle = "QTV";
        frm.SenhadoBanco = "vorplitanes";
        frm.UsuarioPadraoFirebird = true;
    }

    QString folder() const { return dir.path() + '/'; }

    void write(const QString& name, const QByteArray& content) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    QTemporaryDir dir;
    SilentUserInterface ui;
    Principal frm{std::make_shared<db::ScriptedFactory>(), ui};
};

TEST_F(SettingsTest, ConexaoDatLines) {
    struct Case {
        const char* content;
        int kind;
        const char* base;
        const char* oracleUser;
        bool firebirdDefault;
    };
    const Case cases[] = {
        {"", 0, "", "QTV", true},
        {"BANCODADOS=INTERBASE\nDATABASE=/data/x.fdb\n", 0, "/data/x.fdb", "QTV", true},
        {"BANCODADOS=ORACLE", 1, "", "QTV", true},
        {"BANCODADOS=Oracle", 3, "", "QTV", true},
        {"BANCODADOS=FIREBIRD", 3, "", "QTV", true},
        {"BANCODADOS=DB2", 2, "", "QTV", true},
        {"BANCODADOS=DB2\nBANCODADOS=ORACLE\n", 1, "", "QTV", true},
        {"   // DATABASE=commented\n", 0, "", "QTV", true},
        {"DATABASE=srv:db // note\r\n", 0, "srv:db // note", "QTV", true},
        {"DATABASE = srv", 0, " srv", "QTV", true},
        {"DATABASE", 0, "DATABASE", "QTV", true},
        {"database=lower", 0, "", "QTV", true},
        {"BANCODADOS=ORACLE;DATABASE=X", 1, "ORACLE;DATABASE=X", "QTV", true},
        {"[USUARIO_ORACLE]=DATABASEUSER", 0, "DATABASEUSER", "DATABASEUSER", true},
        {"[USUARIO_ORACLE]=SCOTT=TIGER ", 0, "", "SCOTT=TIGER ", true},
        {"[USUARIOPADRAOFIREBIRD]=nao", 0, "", "QTV", false},
        {"[USUARIOPADRAOFIREBIRD]= NAO", 0, "", "QTV", false},
        {"[USUARIOPADRAOFIREBIRD]=NAO  x", 0, "", "QTV", false},
        {"[USUARIOPADRAOFIREBIRD]=NAOX", 0, "", "QTV", true},
        {"[USUARIOPADRAOFIREBIRD]=N\xc3\x83O", 0, "", "QTV", true},
        {"[USUARIOPADRAOFIREBIRD]=NAO\n[USUARIOPADRAOFIREBIRD]=SIM\n", 0, "", "QTV", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        Principal fresh(std::make_shared<db::ScriptedFactory>(), ui);
        fresh.sPvUsuarioOracle = "QTV";
        fresh.UsuarioPadraoFirebird = true;
        write("conexao.dat", c.content);
        LeConexaoDat(fresh, folder());
        EXPECT_EQ(fresh.BancoDados, c.kind);
        EXPECT_EQ(fresh.BaseDados, QString::fromUtf8(c.base));
        EXPECT_EQ(fresh.sPvUsuarioOracle, QString::fromUtf8(c.oracleUser));
        EXPECT_EQ(fresh.UsuarioPadraoFirebird, c.firebirdDefault);
    }
}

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

TEST_F(SettingsTest, LengthCuts) {
    QString updateFolder;
    aplicaLinhaConexao(frm, "DIRATUALIZACAO=" + QString(300, 'd'), updateFolder);
    EXPECT_EQ(updateFolder.size(), 200);
    aplicaLinhaConexao(frm, "[USUARIO_ORACLE]=" + QString(300, 'u'), updateFolder);
    EXPECT_EQ(frm.sPvUsuarioOracle.size(), 100);
    aplicaLinhaConexao(frm, "DATABASE=" + QString(300, 'b'), updateFolder);
    EXPECT_EQ(frm.BaseDados.size(), 300);
}

TEST_F(SettingsTest, NoConexaoDatReadsNothing) {
    write("senhabd.dat", CodificaSenha("abc").toUtf8());
    LeConexaoDat(frm, folder());
    EXPECT_EQ(frm.BancoDados, 0);
    EXPECT_EQ(frm.BaseDados, "");
    EXPECT_EQ(frm.SenhadoBanco, "vorplitanes");
}

TEST_F(SettingsTest, PasswordFileInTheUpdateFolder) {
    struct Case {
        const char* subfolder;  // the update folder is dir + this
        const char* fileName;   // where the password file is written, relative to dir
        const char* expected;
    };
    const Case cases[] = {
        {"/sist", "sist/senhabd.dat", "fromSist"},     {"/sist/", "sist/senhabd.dat", "fromSist"},
        {"/sist\\", "sist\\senhabd.dat", "backslash"},  // appended as it is, no slash added
        {"/sist ", "sist /senhabd.dat", "blank"},       // the trailing blank stays
        {"/none", "sist/senhabd.dat", "vorplitanes"},   // no file there: default kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subfolder);
        QTemporaryDir local;
        const QString file = local.filePath(c.fileName);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile pw(file);
        ASSERT_TRUE(pw.open(QIODevice::WriteOnly));
        pw.write(toCodePage(CodificaSenha(c.expected) + "\r\nsecond line\r\n"));
        pw.close();
        write("conexao.dat", ("DIRATUALIZACAO=" + local.path() + c.subfolder + "\n").toUtf8());
        Principal fresh(std::make_shared<db::ScriptedFactory>(), ui);
        fresh.SenhadoBanco = "vorplitanes";
        LeConexaoDat(fresh, folder());
        EXPECT_EQ(fresh.SenhadoBanco, QString(c.expected));
    }
}

TEST_F(SettingsTest, EmptyPasswordFileGivesEmptyPasswordAndNoFolderKeepsDefault) {
    write("senhabd.dat", "");
    write("conexao.dat", ("DIRATUALIZACAO=" + dir.path()).toUtf8());
    LeConexaoDat(frm, folder());
    EXPECT_EQ(frm.SenhadoBanco, "");

    frm.SenhadoBanco = "vorplitanes";
    write("conexao.dat", "DATABASE=x\n");
    LeConexaoDat(frm, folder());
    EXPECT_EQ(frm.SenhadoBanco, "vorplitanes");
}

TEST_F(SettingsTest, UnreadableFileRaisesAnErrorNamingIt) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("conexao.dat"));  // exists, but cannot be read as a file
    frm.iPvIdioma = 1;
    try {
        LeConexaoDat(frm, folder());
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().startsWith(QString::fromUtf8("Não foi possível ler o arquivo \"")))
            << e.what();
        EXPECT_TRUE(e.message().contains(dir.filePath("conexao.dat"))) << e.what();
    }
}

TEST_F(SettingsTest, BinaryAndVeryLongFilesGiveDefinedResults) {
    QByteArray binary;
    for (int i = 0; i < 4096; ++i) binary.append(char((i * 131 + 7) % 256));
    write("conexao.dat", "BANCODADOS=DB2\n" + binary);
    EXPECT_NO_THROW(LeConexaoDat(frm, folder()));
    EXPECT_EQ(frm.BancoDados, 2);

    write("conexao.dat", "DATABASE=" + QByteArray(2'000'000, 'x') + "\nBANCODADOS=ORACLE");
    LeConexaoDat(frm, folder());
    EXPECT_EQ(frm.BaseDados.size(), 2'000'000);
    EXPECT_EQ(frm.BancoDados, 1);
}

}  // namespace
}  // namespace qv
