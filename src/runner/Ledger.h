#pragma once
// The ledger of executed statements, GER_SQL_EXECUTADO. Both operations use SQL2 so that the
// statement held in SQL stays untouched, and both swallow their own failures.

#include <QString>

namespace qv {

class Principal;

// The stored GUID_SQL of the first row for `guid`; empty when none or when the query fails.
QString ConsultaGuidExecutado(Principal& frm, const QString& guid);

// Inserts the GUID, the enciphered statement and the local time; false when anything failed.
bool RegistraGuidExecutado(Principal& frm, const QString& guid, const QString& statement);

// Enciphers a text with an authenticated cipher and a key built into the program; the result is
// Base64 text. Nothing in the system deciphers it: the ledger keeps it only as a record.
QString CriptaTexto(const QString& text);

// The look-up text: the GUID quoted, every quote inside doubled.
QString ledgerLookupSql(const QString& guid);

}  // namespace qv
