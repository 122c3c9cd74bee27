/*
 * Creates an empty Firebird database by running CREATE DATABASE through execute-immediate with an
 * empty attachment handle, which the statement fills in. It then detaches. When asked, it attaches
 * once more with a parameter block that turns forced writes off. The lock folder is ensured before
 * the client is called at all.
 */
#include "db/firebird/CreateDatabase.h"

#include <ibase.h>

#include <utility>

#include "db/firebird/FbStatus.h"
#include "db/firebird/FirebirdLock.h"

namespace qv::db {

namespace {

// Doubles each single quote before wrapping the text in quotes, so it's becomes 'it''s'.
QString quoted(const QString& text) {
    QString out = text;
    out.replace(QChar('\''), QStringLiteral("''"));
    return QChar('\'') + out + QChar('\'');
}

// Forced writes are a setting of the database file, changed by an attachment that asks for it.
void turnOffForcedWrites(const QString& path, const QString& user, const QString& password) {
    const QByteArray name = path.toLocal8Bit();
    // The block is the version byte, then a tag, a one-byte length and the bytes for each value;
    // the user and password go as Latin-1.
    QByteArray dpb(1, char(isc_dpb_version1));
    for (const auto& [tag, value] : {std::pair{isc_dpb_user_name, user.toLatin1()},
                                     std::pair{isc_dpb_password, password.toLatin1()}})
        dpb.append(char(tag)).append(char(value.size())).append(value);
    // isc_dpb_force_write takes a one-byte value, and 0 turns the setting off.
    dpb.append(char(isc_dpb_force_write)).append(char(1)).append(char(0));
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    // A failed attach is ignored, and the database then keeps forced writes on.
    if (isc_attach_database(status, 0, name.constData(), &db, short(dpb.size()), dpb.constData()) ==
        0)
        isc_detach_database(status, &db);
}

}  // namespace

void createFirebirdDatabase(const QString& path, const QString& user, const QString& password,
                            ForcedWrites forcedWrites) {
    firebird::ensureUsableLockFolder();
    const QByteArray sql =
        QStringLiteral("CREATE DATABASE %1 USER %2 PASSWORD %3 DEFAULT CHARACTER SET UTF8")
            .arg(quoted(path), quoted(user), quoted(password))
            .toUtf8();
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    // The statement attaches `db` to the new file, which is why a detach must follow.
    isc_dsql_execute_immediate(status, &db, &tr, 0, sql.constData(), SQL_DIALECT_V6, nullptr);
    firebird::check(status);
    isc_detach_database(status, &db);
    firebird::check(status);
    if (forcedWrites == ForcedWrites::Off) turnOffForcedWrites(path, user, password);
}

}  // namespace qv::db
