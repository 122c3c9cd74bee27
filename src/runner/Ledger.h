#pragma once
// The ledger of executed statements, GER_SQL_EXECUTADO. Both operations work through the
// session's look-up handle, so that the statement handle stays untouched, and both swallow
// their own failures.

#include <QString>

#include "db/sql/Connection.h"

namespace qv {

// The stored GUID_SQL of the first row for `guid`; empty when none or when the query fails.
QString findRecordedGuid(db::DataSet& lookUp, const QString& guid);

// Inserts the GUID, the enciphered statement and the local time; false when anything failed.
bool recordGuid(db::DataSet& lookUp, const QString& guid, const QString& statement);

// Enciphers a text with an authenticated cipher and a key built into the program; the result is
// Base64 text. Nothing in the system deciphers it: the ledger keeps it only as a record.
QString encipherStatement(const QString& text);

// The look-up text: the GUID quoted, every quote inside doubled.
QString ledgerLookupSql(const QString& guid);

}  // namespace qv
