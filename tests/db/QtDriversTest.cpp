// Which Qt SQL driver stands behind each driver library, and the ODBC connection strings.

#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "db/QtDrivers.h"
#include "db/QtSqlBackend.h"

namespace qv::db {
namespace {

// Only the fourth member, the library name, is set; the other members keep their defaults.
DriverProfile library(const char* name) {
    return {{}, {}, {}, QString::fromLatin1(name), {}};
}

// Going by the cases, the first flag of NativeDrivers lets Oracle use QOCI and the second lets DB2
// use QDB2. Without the flag, each falls back to QODBC and names its ODBC driver. SQL Server takes
// QODBC whatever the flags say. dbxmss.dll selects FreeTDS, while both dbexpsda libraries select
// Microsoft's driver.
TEST(QtDrivers, ProfileForEveryDriverLibrary) {
    constexpr NativeDrivers none{};
    constexpr NativeDrivers both{true, true};
    constexpr const char* oracleOdbc = "Oracle 21 ODBC driver";
    struct Case {
        const char* library;
        NativeDrivers native;
        DatabaseKind kind;
        const char* qtDriver;
        const char* odbc;
    };
    // Without the vendors' native drivers Oracle and DB2 are reached through ODBC, the first
    // choice of each profile as well as the second.
    const Case cases[] = {
        {"dbxfb.dll", none, DatabaseKind::Firebird, "QIBASE", ""},
        {"dbexpoda40.dll", both, DatabaseKind::Oracle, "QOCI", ""},
        {"dbexpoda409x.dll", both, DatabaseKind::Oracle, "QOCI", ""},
        {"dbexpoda40.dll", {false, true}, DatabaseKind::Oracle, "QODBC", oracleOdbc},
        {"dbexpoda409x.dll", none, DatabaseKind::Oracle, "QODBC", oracleOdbc},
        {"DBXORA.DLL", both, DatabaseKind::Oracle, "QODBC", oracleOdbc},
        {"DBXORA.DLL", none, DatabaseKind::Oracle, "QODBC", oracleOdbc},
        {"dbexpdb2.dll", both, DatabaseKind::Db2, "QDB2", ""},
        {"dbexpdb2.dll", {true, false}, DatabaseKind::Db2, "QODBC", "IBM DB2 ODBC DRIVER"},
        {"dbexpsda40.dll", both, DatabaseKind::SqlServer, "QODBC", "ODBC Driver 18 for SQL Server"},
        {"dbexpsda409x.dll", none, DatabaseKind::SqlServer, "QODBC",
         "ODBC Driver 18 for SQL Server"},
        {"dbxmss.dll", none, DatabaseKind::SqlServer, "QODBC", "FreeTDS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        const QtDriverChoice choice = qtDriverFor(library(c.library), c.native);
        EXPECT_EQ(choice.kind, c.kind);
        EXPECT_EQ(choice.qtDriver, QString(c.qtDriver));
        EXPECT_EQ(choice.odbcDriver, QString(c.odbc));
    }
    // An unknown library name has no profile, so the call throws instead of guessing a kind.
    EXPECT_THROW(qtDriverFor(library("other.dll"), none), Error);
}

// The variables are unset at the end of each round. EXPECT, unlike ASSERT, does not leave the
// loop, so unsetting also happens after a failed check, and later rounds and tests see the
// defaults again.
TEST(QtDrivers, EnvironmentReplacesOdbcDriverNamesAndAddsOptions) {
    struct Case {
        const char* nameVariable;
        const char* optionsVariable;
        const char* library;
    };
    const Case cases[] = {{kOdbcOracleVariable, kOdbcOracleOptionsVariable, "dbexpoda40.dll"},
                          {kOdbcDb2Variable, kOdbcDb2OptionsVariable, "dbexpdb2.dll"},
                          {kOdbcSqlServerVariable, kOdbcSqlServerOptionsVariable, "dbexpsda40.dll"},
                          {kOdbcFreeTdsVariable, kOdbcFreeTdsOptionsVariable, "dbxmss.dll"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        // {} turns both native drivers off, so every library here goes through ODBC and reads its
        // variables.
        EXPECT_EQ(qtDriverFor(library(c.library), {}).odbcOptions, "");  // none by default
        qputenv(c.nameVariable, "My Driver");
        qputenv(c.optionsVariable, "Opt=1");
        const QtDriverChoice choice = qtDriverFor(library(c.library), {});
        EXPECT_EQ(choice.odbcDriver, "My Driver");
        EXPECT_EQ(choice.odbcOptions, "Opt=1");
        // Each system reads its own variable only.
        for (const Case& other : cases) {
            if (&other == &c) continue;
            EXPECT_EQ(qtDriverFor(library(other.library), {}).odbcOptions, "");
        }
        qunsetenv(c.nameVariable);
        qunsetenv(c.optionsVariable);
    }
}

// Each value goes inside braces and each '}' in it is doubled, so ';' and '}' cannot end a field
// early: "a;b}c" becomes "{a;b}}c}". Only SQL Server sends the host, as SERVER. Oracle sends the
// database as DBQ, and DB2 sends it as DATABASE.
TEST(QtDrivers, OdbcConnectionStringsBraceEveryValue) {
    const QStringList params = {"HostName=SRV01\\INST", "DataBase=VEN;DAS", "User_Name=QTV",
                                "Password=a;b}c"};
    struct Case {
        DatabaseKind kind;
        const char* expected;
    };
    const Case cases[] = {
        {DatabaseKind::SqlServer,
         "DRIVER={D};SERVER={SRV01\\INST};DATABASE={VEN;DAS};UID={QTV};PWD={a;b}}c};"},
        {DatabaseKind::Oracle, "DRIVER={D};DBQ={VEN;DAS};UID={QTV};PWD={a;b}}c};"},
        {DatabaseKind::Db2, "DRIVER={D};DATABASE={VEN;DAS};UID={QTV};PWD={a;b}}c};"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(odbcConnectionString({c.kind, "QODBC", "D", {}}, params), QString(c.expected));
}

// The options are appended after PWD. Empty and blank pieces are dropped and what remains ends
// with ';'. For example, " ;Encrypt=optional; " adds "Encrypt=optional;", and " ; " adds nothing.
TEST(QtDrivers, OdbcOptionsFollowTheConnectionString) {
    const QStringList params = {"HostName=H", "DataBase=B", "User_Name=QTV", "Password=p"};
    const QString base = "DRIVER={D};SERVER={H};DATABASE={B};UID={QTV};PWD={p};";
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"TrustServerCertificate=yes;Encrypt=optional",
         "TrustServerCertificate=yes;Encrypt=optional;"},
        {" ;Encrypt=optional; ", "Encrypt=optional;"},
        {" ; ", ""}};
    for (const auto& [options, added] : cases)
        EXPECT_EQ(odbcConnectionString({DatabaseKind::SqlServer, "QODBC", "D", options}, params),
                  base + added)
            << options;
}

}  // namespace
}  // namespace qv::db
