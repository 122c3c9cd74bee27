#pragma once
// The ledger of executed statements, GER_SQL_EXECUTADO. Both operations work through the
// session's look-up handle, so that the statement handle stays untouched, and both swallow
// their own failures.

#include <QString>
#include <optional>

#include "db/DatabaseSession.h"

namespace qv {

// The stored GUID_SQL of the first row for `guid`; empty when none or when the query fails.
QString findRecordedGuid(db::DataSet& lookUp, const QString& guid);

// What became of a ledger row. A database without the table keeps no ledger, which is no fault;
// a table that exists and refuses the row (too narrow a column, a constraint, a trigger, no
// right to insert) is one: the statement stays applied but cannot be told from a pending one.
struct LedgerWrite {
    enum class Outcome { Recorded, NoLedger, Refused };
    Outcome outcome = Outcome::Recorded;
    QString reason;  // the system's message when refused
};

// Inserts the GUID, the enciphered statement and the local time.
LedgerWrite recordGuid(db::DataSet& lookUp, const QString& guid, const QString& statement);

// True when a failed ledger statement's message says that the table does not exist.
bool saysLedgerIsMissing(const QString& message);

// The characters GUID_SQL holds, from the system's catalogue; none when the table, the column or
// the catalogue cannot be read, or the column's type has no length of characters.
std::optional<int> ledgerGuidWidth(db::DatabaseSession& session);

// Enciphers a text with an authenticated cipher and a key built into the program; the result is
// Base64 text. Nothing in the system deciphers it: the ledger keeps it only as a record.
QString encipherStatement(const QString& text);

// The look-up text: the GUID quoted, every quote inside doubled.
QString ledgerLookupSql(const QString& guid);

}  // namespace qv
