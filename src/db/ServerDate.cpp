#include "db/ServerDate.h"

namespace qv::db {

namespace {

// A date that the server could not give (an error, or NULL) leaves `date` as it was.
void readServerDate(DataSet& lookUp, const QString& query, QDateTime& date) {
    try {
        lookUp.close();
        lookUp.setCommandText(query);
        lookUp.open();
        const QDateTime server = lookUp.fieldByName(QStringLiteral("DATA")).asDateTime();
        if (server.isValid()) date = server;
    } catch (const std::exception&) {
    }
}

}  // namespace

QDateTime serverDate(DatabaseSession& session) {
    QDateTime date = QDate::currentDate().startOfDay();
    if (session.kind == DatabaseKind::SqlServer)
        readServerDate(
            session.lookUp,
            QStringLiteral(" select CONVERT(DATETIME, FLOOR(CONVERT(FLOAT(24), GETDATE()))) DATA "),
            date);
    if (session.kind == DatabaseKind::Oracle)
        readServerDate(session.lookUp,
                       QStringLiteral(" select to_date(SYSDATE,'DD/MM/RRRR') DATA from dual "),
                       date);
    session.lookUp.close();
    return date;
}

}  // namespace qv::db
