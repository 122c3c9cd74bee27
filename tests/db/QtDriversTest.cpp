// Which Qt SQL driver stands behind each driver library, and the ODBC connection strings.

#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "db/QtDrivers.h"
#include "db/QtSqlBackend.h"

namespace qv::db {
namespace {

DriverProfile library(const char* name) {
    return {{}, {}, {}, QString::fromLatin1(name), {}};
}

TEST(QtDrivers, ProfileForEveryDriverLibrary) {
    struct Case {
        const char* library;
        bool nativeDb2;
        DbSystem system;
        const char* qtDriver;
        const char* odbc;
    };
    const Case cases[] = {
        {"dbxfb.dll", false, DbSystem::Firebird, "QIBASE", ""},
        {"dbexpoda40.dll", false, DbSystem::Oracle, "QOCI", ""},
        {"dbexpoda409x.dll", false, DbSystem::Oracle, "QOCI", ""},
        {"DBXORA.DLL", false, DbSystem::Oracle, "QODBC", "Oracle 21 ODBC driver"},
        {"dbexpdb2.dll", true, DbSystem::DB2, "QDB2", ""},
        {"dbexpdb2.dll", false, DbSystem::DB2, "QODBC", "IBM DB2 ODBC DRIVER"},
        {"dbexpsda40.dll", false, DbSystem::SQLServer, "QODBC", "ODBC Driver 18 for SQL Server"},
        {"dbexpsda409x.dll", false, DbSystem::SQLServer, "QODBC", "ODBC Driver 18 for SQL Server"},
        {"dbxmss.dll", false, DbSystem::SQLServer, "QODBC", "FreeTDS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        const QtDriverChoice choice = qtDriverFor(library(c.library), c.nativeDb2);
        EXPECT_EQ(choice.system, c.system);
        EXPECT_EQ(choice.qtDriver, QString(c.qtDriver));
        EXPECT_EQ(choice.odbcDriver, QString(c.odbc));
    }
    EXPECT_THROW(qtDriverFor(library("other.dll"), false), DbError);
}

TEST(QtDrivers, EnvironmentReplacesOdbcDriverNames) {
    const std::pair<const char*, const char*> cases[] = {{kOdbcOracleVariable, "dbxora.dll"},
                                                         {kOdbcDb2Variable, "dbexpdb2.dll"},
                                                         {kOdbcSqlServerVariable, "dbexpsda40.dll"},
                                                         {kOdbcFreeTdsVariable, "dbxmss.dll"}};
    for (const auto& [variable, lib] : cases) {
        qputenv(variable, "My Driver");
        EXPECT_EQ(qtDriverFor(library(lib), false).odbcDriver, "My Driver") << variable;
        qunsetenv(variable);
    }
}

TEST(QtDrivers, OdbcConnectionStringsBraceEveryValue) {
    const QStringList params = {"HostName=SRV01\\INST", "DataBase=VEN;DAS", "User_Name=QTV",
                                "Password=a;b}c"};
    struct Case {
        DbSystem system;
        const char* expected;
    };
    const Case cases[] = {
        {DbSystem::SQLServer,
         "DRIVER={D};SERVER={SRV01\\INST};DATABASE={VEN;DAS};UID={QTV};PWD={a;b}}c};"},
        {DbSystem::Oracle, "DRIVER={D};DBQ={VEN;DAS};UID={QTV};PWD={a;b}}c};"},
        {DbSystem::DB2, "DRIVER={D};DATABASE={VEN;DAS};UID={QTV};PWD={a;b}}c};"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(odbcConnectionString({c.system, "QODBC", "D"}, params), QString(c.expected));
}

}  // namespace
}  // namespace qv::db
