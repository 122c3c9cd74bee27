#include "db/DataServidor.h"

namespace qv {

namespace {

// A date that the server could not give (an error, or NULL) leaves `date` as it was.
void readServerDate(Principal& frm, const QString& query, QDateTime& date) {
    try {
        frm.SQL2.close();
        frm.SQL2.setCommandText(query);
        frm.SQL2.open();
        const QDateTime server = frm.SQL2.fieldByName(QStringLiteral("DATA")).asDateTime();
        if (server.isValid()) date = server;
    } catch (const std::exception&) {
    }
}

}  // namespace

QDateTime DataServidor(Principal& frm) {
    QDateTime date = QDate::currentDate().startOfDay();
    if (frm.BancoDados == bdSQLServer)
        readServerDate(
            frm,
            QStringLiteral(" select CONVERT(DATETIME, FLOOR(CONVERT(FLOAT(24), GETDATE()))) DATA "),
            date);
    if (frm.BancoDados == bdOracle)
        readServerDate(frm, QStringLiteral(" select to_date(SYSDATE,'DD/MM/RRRR') DATA from dual "),
                       date);
    frm.SQL2.close();
    return date;
}

}  // namespace qv
