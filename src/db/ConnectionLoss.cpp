#include "db/ConnectionLoss.h"

#include <QStringList>

#include "core/Text.h"

namespace qv::db {

namespace {

// Connection exceptions of every ODBC and CLI driver (SQLSTATE class 08), and DB2's "the
// statement's outcome is unknown" after a communication failure.
const QStringList kSqlStates = {QStringLiteral("08S01"), QStringLiteral("08001"),
                                QStringLiteral("08003"), QStringLiteral("08007"),
                                QStringLiteral("40003")};

// End of file on the channel, not connected, lost contact, the session killed or the instance
// going down, and the network layer's lost-contact family.
const QStringList kOracleCodes = {
    QStringLiteral("ORA-00028"), QStringLiteral("ORA-01012"), QStringLiteral("ORA-01033"),
    QStringLiteral("ORA-01034"), QStringLiteral("ORA-01089"), QStringLiteral("ORA-01092"),
    QStringLiteral("ORA-02396"), QStringLiteral("ORA-03113"), QStringLiteral("ORA-03114"),
    QStringLiteral("ORA-03135"), QStringLiteral("ORA-12152"), QStringLiteral("ORA-12153"),
    QStringLiteral("ORA-12537"), QStringLiteral("ORA-12547"), QStringLiteral("ORA-12570"),
    QStringLiteral("ORA-12571")};

// A communication error, the agent or the instance gone, the client rerouted to another server.
const QStringList kDb2Messages = {QStringLiteral("SQL30081N"), QStringLiteral("SQL30080N"),
                                  QStringLiteral("SQL1224N"), QStringLiteral("SQL30108N"),
                                  QStringLiteral("SQL1032N")};

const QStringList kSqlServerPhrases = {
    QStringLiteral("Communication link failure"), QStringLiteral("TCP Provider:"),
    QStringLiteral("Connection is not open"), QStringLiteral("connection is broken")};

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// `code` in `text` as a word of its own (SQLSTATE=08001, [08S01], ORA-03113:).
bool namesCode(const QString& text, const QString& code) {
    for (qsizetype at = indexOfAnyCase(text, code); at >= 0;
         at = indexOfAnyCase(text, code, at + 1)) {
        const qsizetype end = at + code.size();
        const bool before = at > 0 && isWordChar(text.at(at - 1));
        const bool after = end < text.size() && isWordChar(text.at(end));
        if (!before && !after) return true;
    }
    return false;
}

bool namesAny(const QString& text, const QStringList& codes) {
    for (const QString& code : codes)
        if (namesCode(text, code)) return true;
    return false;
}

bool containsAny(const QString& text, const QStringList& phrases) {
    for (const QString& phrase : phrases)
        if (indexOfAnyCase(text, phrase) >= 0) return true;
    return false;
}

// QOCI gives the ORA number without its prefix and zeros ("3113").
bool oracleNumber(const QString& nativeCode) {
    const std::optional<int> number = tryToInt(trim(nativeCode));
    if (!number) return false;
    const QString code = QStringLiteral("ORA-%1").arg(*number, 5, 10, QLatin1Char('0'));
    return kOracleCodes.contains(code);
}

// QDB2 gives the SQLCODE ("-30081").
bool db2Number(const QString& nativeCode) {
    const std::optional<int> number = tryToInt(trim(nativeCode));
    if (!number || *number >= 0) return false;
    return kDb2Messages.contains(QStringLiteral("SQL%1N").arg(-*number));
}

}  // namespace

bool losesConnection(DatabaseKind kind, const QString& nativeCode, const QString& text) {
    const QString both = nativeCode + QLatin1Char(' ') + text;
    if (namesAny(both, kSqlStates)) return true;
    switch (kind) {
        case DatabaseKind::Oracle:
            return oracleNumber(nativeCode) || namesAny(text, kOracleCodes);
        case DatabaseKind::Db2:
            return db2Number(nativeCode) || namesAny(text, kDb2Messages);
        case DatabaseKind::SqlServer:
            return containsAny(text, kSqlServerPhrases);
        case DatabaseKind::Firebird:
            return false;  // told by its status vector (firebird/FbStatus.h)
    }
    return false;
}

}  // namespace qv::db
