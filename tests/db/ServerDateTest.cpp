// The server's date by kind, on the scripted driver.

#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "db/ServerDate.h"
#include "support/ScriptedBackend.h"

namespace qv {
namespace {

// Each case scripts both queries, so a kind that asked the wrong one would show in the result or
// in the count of statements.
TEST(ServerDate, AskedOfSqlServerAndOracleElseTheWorkstationsDay) {
    const QString sqlServerQuery =
        "select CONVERT(DATETIME, FLOOR(CONVERT(FLOAT(24), GETDATE()))) DATA";
    const QString oracleQuery = "select to_date(SYSDATE,'DD/MM/RRRR') DATA from dual";
    // A fixed server day, so the cases that expect today's date show the fallback to the
    // workstation.
    const QDateTime serverDay(QDate(2031, 5, 17), QTime(0, 0));
    const QDateTime today = QDate::currentDate().startOfDay();
    struct Case {
        DatabaseKind kind;
        bool refuse;
        bool nullDate;
        QDateTime expected;
    };
    const Case cases[] = {
        {DatabaseKind::SqlServer, false, false, serverDay},
        {DatabaseKind::Oracle, false, false, serverDay},
        {DatabaseKind::Firebird, false, false, today},
        {DatabaseKind::Db2, false, false, today},
        {DatabaseKind::Oracle, true, false, today},
        {DatabaseKind::SqlServer, false, true, today},
    };
    for (const Case& c : cases) {
        auto f = std::make_shared<db::ScriptedFactory>();
        db::DatabaseSession session(f);
        session.kind = c.kind;
        session.connection.open();
        for (const QString& q : {sqlServerQuery, oracleQuery}) {
            // refuse makes both queries fail with "refused", and nullDate answers them with a null
            // value. Either way serverDate falls back to today's start of day.
            if (c.refuse)
                f->server().fail(q, "refused");
            else
                f->server().answer(q, {"DATA"}, {{c.nullDate ? QVariant() : QVariant(serverDay)}});
        }
        EXPECT_EQ(db::serverDate(session), c.expected);
        // The look-up query must not stay open after the date is read.
        EXPECT_FALSE(session.lookUp.active());
        // One statement is run for SQL Server and Oracle, including Oracle's refused attempt;
        // Firebird and DB2 run none.
        EXPECT_EQ(f->server().executed().size(),
                  c.kind == DatabaseKind::SqlServer || c.kind == DatabaseKind::Oracle ? 1 : 0);
    }
}

}  // namespace
}  // namespace qv
