#pragma once
// The statements that the runner sends after a translated statement when the translation asks
// for them: the InterBase/Firebird null-flag update and the DB2 table reorganisation. Built
// here so that the run and the dry run send and show the same text.

#include <QString>

namespace qv {

// Update of RDB$NULL_FLAG for a server that accepts catalog updates.
QString nullFlagStatement(const QString& Coluna, const QString& Tabela, bool PermiteNulo);

// Reorganisation of a table in the schema QTV.
QString reorganisationStatement(const QString& TabelaReorg);

}  // namespace qv
