/*
 * Reads and writes the ledger table GER_SQL_EXECUTADO through a data set handle, closing it before
 * and after each query. recordGuid enciphers the statement with libsodium's secretbox and inserts
 * it with its GUID and the current time. A refused insert becomes Refused, or NoLedger when the
 * message names the ledger table as missing; only a lost connection propagates. findRecordedGuid
 * and ledgerGuidWidth turn any std::exception into an empty or absent result. The catalogue query
 * behind ledgerGuidWidth is chosen by the session's database kind.
 */
#include "runner/Ledger.h"

#include <sodium.h>

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <array>

#include "core/BuildLanguage.h"
#include "core/Text.h"
#include "core/texts/UserTexts.h"
#include "db/sql/Backend.h"

namespace qv {

namespace {

// Built into the program; it keeps the ledger text from being read at a glance, nothing more.
constexpr std::array<unsigned char, crypto_secretbox_KEYBYTES> kLedgerKey = {
    0x51, 0x76, 0x2d, 0x6c, 0x65, 0x64, 0x67, 0x65, 0x72, 0x9e, 0x3b, 0xc4, 0x07, 0xd2, 0x5a, 0x81,
    0x6f, 0x13, 0xe8, 0x44, 0xb0, 0x2c, 0x97, 0x5d, 0x0a, 0xf1, 0x68, 0x3e, 0xc9, 0x21, 0x7b, 0x90};

// The function-local static runs sodium_init once, on the first call, and keeps its result, so a
// failed initialisation makes every later call throw SodiumUnavailable as well.
void ensureSodium() {
    static const int ready = sodium_init();
    if (ready < 0) throw Error(ErrorCode::SodiumUnavailable);
}

}  // namespace

QString encipherStatement(const QString& text) {
    ensureSodium();
    const QByteArray plain = text.toUtf8();
    // The output holds the random nonce followed by the MAC and ciphertext, so a 10-byte UTF-8
    // text gives 24 + 16 + 10 = 50 bytes before Base64.
    QByteArray out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(),
                   Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    // A fresh nonce on each call makes the same statement encipher differently each time; it is
    // kept in clear in front of the ciphertext.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.constData()),
                          static_cast<unsigned long long>(plain.size()), nonce, kLedgerKey.data());
    // Base64 output is plain ASCII, so reading it as Latin-1 keeps it unchanged.
    return QString::fromLatin1(out.toBase64());
}

QString ledgerLookupSql(const QString& guid) {
    // Doubling each quote keeps the GUID inside one literal: O'X becomes 'O''X'.
    return QStringLiteral("select GUID_SQL from GER_SQL_EXECUTADO where GUID_SQL = ") +
           QLatin1Char('\'') + replaceAll(guid, QStringLiteral("'"), QStringLiteral("''")) +
           QLatin1Char('\'');
}

QString findRecordedGuid(db::DataSet& lookUp, const QString& guid) {
    try {
        // Closing first lets the handle be reused whatever query it ran last.
        lookUp.close();
        lookUp.setCommandText(ledgerLookupSql(guid));
        lookUp.open();
        // Only the first row is read; no row gives an empty string, the same result as a failed
        // query.
        const QString found = lookUp.isEmpty()
                                  ? QString()
                                  : lookUp.fieldByName(QStringLiteral("GUID_SQL")).asString();
        lookUp.close();
        return found;
    } catch (const std::exception&) {
        // Any std::exception, whatever its code, yields an empty string here.
        return {};
    }
}

namespace {

// The name that follows `from` in a message (`'dbo.X'`, `"QTV.X"`, a line of its own), without
// its quotes and schema, upper-cased.
QString nameAfter(const QString& message, qsizetype from) {
    // Skips to the first character that can belong to a name, takes the run of such characters,
    // and keeps what follows the last dot: after "Invalid object name" in "Invalid object name
    // 'dbo.ger_sql_executado'." the result is GER_SQL_EXECUTADO.
    const auto partOfName = [](QChar c) {
        return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'.';
    };
    qsizetype start = from;
    while (start < message.size() && !partOfName(message.at(start))) ++start;
    qsizetype end = start;
    while (end < message.size() && partOfName(message.at(end))) ++end;
    const QString name = message.mid(start, end - start);
    return upperAscii(name.mid(name.lastIndexOf(u'.') + 1));
}

}  // namespace

bool saysLedgerIsMissing(const QString& message) {
    // How each system says that a table does not exist, naming it right after.
    static const QStringList kUnknownTable = {
        QStringLiteral("Table unknown"),        // Firebird, SQLCODE -204
        QStringLiteral("SQL0204N"),             // DB2
        QStringLiteral("Invalid object name"),  // SQL Server
    };
    // The first sign found decides alone: a message that names another table gives false without
    // trying the remaining signs.
    for (const QString& sign : kUnknownTable) {
        const qsizetype at = indexOfAnyCase(message, sign);
        if (at >= 0) return nameAfter(message, at + sign.size()) == u"GER_SQL_EXECUTADO";
    }
    // Oracle names no table; a trigger of the ledger that fails on a table of its own has a
    // ledger that refuses.
    return contains(message, QStringLiteral("ORA-00942")) &&
           !contains(message, QStringLiteral("ORA-04088"));
}

LedgerWrite recordGuid(db::DataSet& lookUp, const QString& guid, const QString& statement) {
    try {
        // Enciphering sits inside the try, so a libsodium failure is caught too and reported
        // through the same branches as a refused insert.
        const QString enciphered = encipherStatement(statement);
        lookUp.close();
        lookUp.setCommandText(
            QStringLiteral("insert into GER_SQL_EXECUTADO (GUID_SQL, SQL_EXECUTADO, DTA_EXECUCAO)  "
                           "values (:GUID, :SQL, :DTA)"));
        lookUp.setParam(QStringLiteral("GUID"), guid);
        lookUp.setParam(QStringLiteral("SQL"), enciphered);
        lookUp.setParam(QStringLiteral("DTA"), QDateTime::currentDateTime());
        lookUp.execSQL();
        // A default LedgerWrite means Recorded with no reason.
        return {};
    } catch (const std::exception& e) {
        // A lost connection is not the ledger's answer: the run ends on it.
        if (hasCode(e, ErrorCode::ConnectionLost)) throw;
        // The user-facing message in the build language is both matched against the missing-table
        // signs and kept as the Refused reason.
        const QString reason = userMessage(e, texts::userTexts(kBuildLanguage));
        if (saysLedgerIsMissing(reason)) return {LedgerWrite::Outcome::NoLedger, {}};
        return {LedgerWrite::Outcome::Refused, reason};
    }
}

namespace {

// Each query returns the column length in the first field of the first row; SQL Server, and any
// kind the switch does not return for, uses INFORMATION_SCHEMA.
QString guidWidthSql(DatabaseKind kind) {
    switch (kind) {
        case DatabaseKind::Firebird:
            return QStringLiteral(
                "select F.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS R join RDB$FIELDS F on "
                "F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE where R.RDB$RELATION_NAME = "
                "'GER_SQL_EXECUTADO' and R.RDB$FIELD_NAME = 'GUID_SQL'");
        case DatabaseKind::Oracle:
            return QStringLiteral(
                "select CHAR_LENGTH from USER_TAB_COLUMNS where TABLE_NAME = "
                "'GER_SQL_EXECUTADO' and COLUMN_NAME = 'GUID_SQL'");
        case DatabaseKind::Db2:
            // Only character and graphic types qualify, so a column of another type returns no row
            // and the width stays unknown.
            return QStringLiteral(
                "select LENGTH from SYSCAT.COLUMNS where TABSCHEMA = CURRENT SCHEMA and TABNAME "
                "= 'GER_SQL_EXECUTADO' and COLNAME = 'GUID_SQL' and TYPENAME in ('CHARACTER', "
                "'VARCHAR', 'GRAPHIC', 'VARGRAPHIC')");
        case DatabaseKind::SqlServer:
            break;
    }
    return QStringLiteral(
        "select CHARACTER_MAXIMUM_LENGTH from INFORMATION_SCHEMA.COLUMNS where TABLE_NAME = "
        "'GER_SQL_EXECUTADO' and COLUMN_NAME = 'GUID_SQL'");
}

}  // namespace

std::optional<int> ledgerGuidWidth(db::DatabaseSession& session) {
    db::DataSet& lookUp = session.lookUp;
    try {
        lookUp.close();
        lookUp.setCommandText(guidWidthSql(session.kind));
        lookUp.open();
        std::optional<int> width;
        // No row: no such table or column; no length (or SQL Server's -1 for max): not text.
        if (!lookUp.isEmpty() && !lookUp.fieldByNumber(0).isNull())
            width = lookUp.fieldByNumber(0).asInteger();
        lookUp.close();
        // A length of zero or less gives no width, so callers do not measure GUIDs against it.
        if (width && *width <= 0) return std::nullopt;
        return width;
    } catch (const std::exception&) {
        // Any failure, a lost connection included, leaves the width unknown.
        return std::nullopt;
    }
}

}  // namespace qv
