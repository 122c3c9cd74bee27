// The database layer's values taken into the application state, which the run reads.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/EngineFixture.h"
#include "app/engine/DatabaseStartup.h"
#include "common/QtPrinters.h"
#include "core/texts/UserTexts.h"
#include "db/SettingsFiles.h"

using namespace qv;
using namespace qv::app;

namespace {

// ASSERT_TRUE here returns only from this helper, not from the test. The file is closed when the
// QFile goes out of scope.
void writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// The file holds CRLF-ended KEY=VALUE lines. "NAO" reads as false, and BANCODADOS sets the
// session's database kind rather than a setting.
TEST(DatabaseStartup, SettingsReachTheWindowAndTheConnection) {
    QTemporaryDir dir;
    writeFile(dir.filePath("conexao.dat"),
              "BANCODADOS=DB2\r\nDATABASE=SAMPLE\r\n[USUARIO_ORACLE]=SCOTT\r\n"
              "[USUARIOPADRAOFIREBIRD]=NAO\r\n");
    test::EngineFixture fx;
    // The folder is passed with its trailing separator, as the start-up hands it over.
    readSettingsInto(fx.state, dir.path() + '/');
    EXPECT_EQ(fx.state.session.kind, DatabaseKind::Db2);
    EXPECT_EQ(fx.state.settings.database, "SAMPLE");
    EXPECT_EQ(fx.state.settings.oracleUser, "SCOTT");
    EXPECT_FALSE(fx.state.settings.defaultFirebirdUser);

    // settingsOf takes the kind from the session and the rest from the settings. That includes the
    // password, which the file does not set.
    const db::ConnectionSettings settings = settingsOf(fx.state);
    EXPECT_EQ(settings.kind, DatabaseKind::Db2);
    EXPECT_EQ(settings.database, "SAMPLE");
    EXPECT_EQ(settings.oracleUser, "SCOTT");
    EXPECT_FALSE(settings.defaultFirebirdUser);
    EXPECT_EQ(settings.password, fx.state.settings.password);
}

// The start-up ends at the error; a later press of the run button connects with what the
// file said before it.
TEST(DatabaseStartup, SettingsReadBeforeAnErrorStillReachTheWindow) {
    QTemporaryDir dir;
    writeFile(dir.filePath("conexao.dat"), "BANCODADOS=ORACLE\r\n");
    test::EngineFixture fx;
    // An ORACLE kind with nothing else throws SettingsError, yet the kind read before the throw is
    // already in the state.
    EXPECT_THROW(readSettingsInto(fx.state, dir.path() + '/'), db::SettingsError);
    EXPECT_EQ(fx.state.session.kind, DatabaseKind::Oracle);
}

// The error joins the connection-failed text, the driver message, a blank line, the attempts
// heading in the same language and one line per attempt, here "1-4. Firebird: I/O error". It is
// shown exactly once.
TEST(DatabaseStartup, FailureIsShownOnceInTheWindowsLanguage) {
    test::EngineFixture fx;
    fx.state.texts.connectionFailed = "Error al intentar conectar con el Banco de Datos";
    fx.state.language = Language::Spanish;
    fx.state.version.version = "5.17";
    fx.server().failOpen("Firebird", "I/O error");
    EXPECT_FALSE(connectAndReadVersion(fx.state));
    EXPECT_EQ(fx.ui.errors, QStringList{"Error al intentar conectar con el Banco de Datos\n"
                                        "I/O error\n\n" +
                                        texts::userTexts(Language::Spanish).connectionAttempts +
                                        "\n1-4. Firebird: I/O error"});
    // A failed connection leaves the version read earlier untouched.
    EXPECT_EQ(fx.state.version.version, "5.17");
}

TEST(DatabaseStartup, VersionReachesTheWindow) {
    test::EngineFixture fx;
    fx.state.session.kind = DatabaseKind::Oracle;
    // The whole version row is read: the integer release 42 is kept as the text "42", and the
    // instance version "19" becomes the number 19.
    fx.server().answer("select * FROM GER_DBVERSAO", {"VERSAO", "RELEASE"}, {{"6.10", 42}});
    fx.server().answer("select substr(VERSION,1,2) VERSAO from v$instance", {"VERSAO"}, {{"19"}});
    EXPECT_TRUE(connectAndReadVersion(fx.state));
    EXPECT_EQ(fx.state.version.version, "6.10");
    EXPECT_EQ(fx.state.version.release, "42");
    EXPECT_EQ(fx.state.oracleVersion, 19);
    EXPECT_TRUE(fx.ui.errors.isEmpty());

    fx.server().fail("select * FROM GER_DBVERSAO", "table unknown");  // read fails: kept
    EXPECT_TRUE(connectAndReadVersion(fx.state));
    EXPECT_EQ(fx.state.version.version, "6.10");
    EXPECT_EQ(fx.state.oracleVersion, 19);
}

}  // namespace
