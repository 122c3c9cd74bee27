#include "db/firebird/CreateDatabase.h"

#include <ibase.h>

#include "db/firebird/FbStatus.h"
#include "db/firebird/FirebirdLock.h"

namespace qv::db {

namespace {

QString quoted(const QString& text) {
    QString out = text;
    out.replace(QChar('\''), QStringLiteral("''"));
    return QChar('\'') + out + QChar('\'');
}

}  // namespace

void createFirebirdDatabase(const QString& path, const QString& user, const QString& password) {
    firebird::ensureUsableLockFolder();
    const QByteArray sql =
        QStringLiteral("CREATE DATABASE %1 USER %2 PASSWORD %3 DEFAULT CHARACTER SET UTF8")
            .arg(quoted(path), quoted(user), quoted(password))
            .toUtf8();
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    isc_dsql_execute_immediate(status, &db, &tr, 0, sql.constData(), SQL_DIALECT_V6, nullptr);
    firebird::check(status);
    isc_detach_database(status, &db);
    firebird::check(status);
}

}  // namespace qv::db
