#include "runner/Ledger.h"

#include <sodium.h>

#include <QByteArray>
#include <QDateTime>
#include <array>

#include "core/Text.h"

namespace qv {

namespace {

// Built into the program; it keeps the ledger text from being read at a glance, nothing more.
constexpr std::array<unsigned char, crypto_secretbox_KEYBYTES> kLedgerKey = {
    0x51, 0x76, 0x2d, 0x6c, 0x65, 0x64, 0x67, 0x65, 0x72, 0x9e, 0x3b, 0xc4, 0x07, 0xd2, 0x5a, 0x81,
    0x6f, 0x13, 0xe8, 0x44, 0xb0, 0x2c, 0x97, 0x5d, 0x0a, 0xf1, 0x68, 0x3e, 0xc9, 0x21, 0x7b, 0x90};

void ensureSodium() {
    static const int ready = sodium_init();
    if (ready < 0) throw Error(QStringLiteral("libsodium could not be initialised"));
}

}  // namespace

QString encipherStatement(const QString& text) {
    ensureSodium();
    const QByteArray plain = text.toUtf8();
    QByteArray out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(),
                   Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.constData()),
                          static_cast<unsigned long long>(plain.size()), nonce, kLedgerKey.data());
    return QString::fromLatin1(out.toBase64());
}

QString ledgerLookupSql(const QString& guid) {
    return QStringLiteral("select GUID_SQL from GER_SQL_EXECUTADO where GUID_SQL = ") +
           QLatin1Char('\'') + replaceAll(guid, QStringLiteral("'"), QStringLiteral("''")) +
           QLatin1Char('\'');
}

QString findRecordedGuid(db::DataSet& lookUp, const QString& guid) {
    try {
        lookUp.close();
        lookUp.setCommandText(ledgerLookupSql(guid));
        lookUp.open();
        const QString found = lookUp.isEmpty()
                                  ? QString()
                                  : lookUp.fieldByName(QStringLiteral("GUID_SQL")).asString();
        lookUp.close();
        return found;
    } catch (const std::exception&) {
        return {};
    }
}

bool recordGuid(db::DataSet& lookUp, const QString& guid, const QString& statement) {
    try {
        const QString enciphered = encipherStatement(statement);
        lookUp.close();
        lookUp.setCommandText(
            QStringLiteral("insert into GER_SQL_EXECUTADO (GUID_SQL, SQL_EXECUTADO, DTA_EXECUCAO)  "
                           "values (:GUID, :SQL, :DTA)"));
        lookUp.setParam(QStringLiteral("GUID"), guid);
        lookUp.setParam(QStringLiteral("SQL"), enciphered);
        lookUp.setParam(QStringLiteral("DTA"), QDateTime::currentDateTime());
        lookUp.execSQL();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace qv
