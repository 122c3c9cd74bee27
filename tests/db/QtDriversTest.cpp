// Which Qt SQL driver stands behind each connection request, and the ODBC connection strings.

#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "db/QtDrivers.h"

namespace qv::db {
namespace {

constexpr DriverChoice kFirst = DriverChoice::First, kFallback = DriverChoice::Fallback;

ConnectionRequest asking(DatabaseKind kind, DriverChoice driver) {
    ConnectionRequest request;
    request.kind = kind;
    request.driver = driver;
    return request;
}

TEST(QtDrivers, DriverForEveryRequest) {
    constexpr NativeDrivers none{};
    constexpr NativeDrivers both{true, true};
    constexpr const char* oracleOdbc = "Oracle 21 ODBC driver";
    struct Case {
        DatabaseKind kind;
        DriverChoice driver;
        NativeDrivers native;
        const char* qtDriver;
        const char* odbc;
    };
    // Without the vendors' native drivers Oracle and DB2 are reached through ODBC, the first
    // choice as well as the fallback.
    const Case cases[] = {
        {DatabaseKind::Firebird, kFirst, none, "QIBASE", ""},
        {DatabaseKind::Firebird, kFallback, both, "QIBASE", ""},
        {DatabaseKind::Oracle, kFirst, both, "QOCI", ""},
        {DatabaseKind::Oracle, kFirst, {false, true}, "QODBC", oracleOdbc},
        {DatabaseKind::Oracle, kFallback, both, "QODBC", oracleOdbc},
        {DatabaseKind::Oracle, kFallback, none, "QODBC", oracleOdbc},
        {DatabaseKind::Db2, kFirst, both, "QDB2", ""},
        {DatabaseKind::Db2, kFirst, {true, false}, "QODBC", "IBM DB2 ODBC DRIVER"},
        {DatabaseKind::SqlServer, kFirst, both, "QODBC", "ODBC Driver 18 for SQL Server"},
        {DatabaseKind::SqlServer, kFirst, none, "QODBC", "ODBC Driver 18 for SQL Server"},
        {DatabaseKind::SqlServer, kFallback, none, "QODBC", "FreeTDS"},
    };
    for (const Case& c : cases) {
        const ConnectionRequest request = asking(c.kind, c.driver);
        SCOPED_TRACE(driverLabel(request).toStdString());
        const QtDriverChoice choice = qtDriverFor(request, c.native);
        EXPECT_EQ(choice.kind, c.kind);
        EXPECT_EQ(choice.qtDriver, QString(c.qtDriver));
        EXPECT_EQ(choice.odbcDriver, QString(c.odbc));
    }
}

TEST(QtDrivers, EnvironmentReplacesOdbcDriverNamesAndAddsOptions) {
    struct Case {
        const char* nameVariable;
        const char* optionsVariable;
        ConnectionRequest request;
    };
    const Case cases[] = {
        {kOdbcOracleVariable, kOdbcOracleOptionsVariable, asking(DatabaseKind::Oracle, kFirst)},
        {kOdbcDb2Variable, kOdbcDb2OptionsVariable, asking(DatabaseKind::Db2, kFirst)},
        {kOdbcSqlServerVariable, kOdbcSqlServerOptionsVariable,
         asking(DatabaseKind::SqlServer, kFirst)},
        {kOdbcFreeTdsVariable, kOdbcFreeTdsOptionsVariable,
         asking(DatabaseKind::SqlServer, kFallback)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(driverLabel(c.request).toStdString());
        EXPECT_EQ(qtDriverFor(c.request, {}).odbcOptions, "");  // none by default
        qputenv(c.nameVariable, "My Driver");
        qputenv(c.optionsVariable, "Opt=1");
        const QtDriverChoice choice = qtDriverFor(c.request, {});
        EXPECT_EQ(choice.odbcDriver, "My Driver");
        EXPECT_EQ(choice.odbcOptions, "Opt=1");
        // Each system reads its own variable only.
        for (const Case& other : cases) {
            if (&other == &c) continue;
            EXPECT_EQ(qtDriverFor(other.request, {}).odbcOptions, "");
        }
        qunsetenv(c.nameVariable);
        qunsetenv(c.optionsVariable);
    }
}

ConnectionRequest login(const char* host, const char* database, const char* password) {
    ConnectionRequest request;
    request.host = host;
    request.database = database;
    request.user = "QTV";
    request.password = password;
    return request;
}

TEST(QtDrivers, OdbcConnectionStringsBraceEveryValue) {
    const ConnectionRequest request = login("SRV01\\INST", "VEN;DAS", "a;b}c");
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
        EXPECT_EQ(odbcConnectionString({c.kind, "QODBC", "D", {}}, request), QString(c.expected));
}

TEST(QtDrivers, OdbcOptionsFollowTheConnectionString) {
    const ConnectionRequest request = login("H", "B", "p");
    const QString base = "DRIVER={D};SERVER={H};DATABASE={B};UID={QTV};PWD={p};";
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"TrustServerCertificate=yes;Encrypt=optional",
         "TrustServerCertificate=yes;Encrypt=optional;"},
        {" ;Encrypt=optional; ", "Encrypt=optional;"},
        {" ; ", ""}};
    for (const auto& [options, added] : cases)
        EXPECT_EQ(odbcConnectionString({DatabaseKind::SqlServer, "QODBC", "D", options}, request),
                  base + added)
            << options;
}

}  // namespace
}  // namespace qv::db
