// The server's date, on the scripted driver.

#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "db/DataServidor.h"
#include "support/ScriptedBackend.h"

namespace qv {
namespace {

class ErrorsUi : public SilentUserInterface {
  public:
    void showError(const QString& text) override { errors << text; }
    QStringList errors;
};

TEST(ServerDate, FromTheServerForSqlServerAndOracleElseTheWorkstation) {
    ErrorsUi ui;
    const QString sqlServerQuery =
        "select CONVERT(DATETIME, FLOOR(CONVERT(FLOAT(24), GETDATE()))) DATA";
    const QString oracleQuery = "select to_date(SYSDATE,'DD/MM/RRRR') DATA from dual";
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
        Principal p(f, ui);
        p.session.kind = c.kind;
        p.SQLConnection.open();
        for (const QString& q : {sqlServerQuery, oracleQuery}) {
            if (c.refuse)
                f->server().fail(q, "refused");
            else
                f->server().answer(q, {"DATA"}, {{c.nullDate ? QVariant() : QVariant(serverDay)}});
        }
        EXPECT_EQ(DataServidor(p), c.expected);
        EXPECT_FALSE(p.SQL2.active());
        EXPECT_EQ(f->server().executed().size(),
                  c.kind == DatabaseKind::SqlServer || c.kind == DatabaseKind::Oracle ? 1 : 0);
    }
    EXPECT_TRUE(ui.errors.isEmpty());
}

}  // namespace
}  // namespace qv
