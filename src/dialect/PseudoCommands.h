#pragma once
// The script's pseudo-commands that drop a check constraint, or on SQL Server a column
// default, by column and table: the constraint's name comes from the catalog.

#include <QString>

#include "dialect/Translation.h"

namespace qv::dialect {

// "DROP CHECK_CONSTRAINT <column> <table>;" on every kind.
void dropCheckConstraintByColumn(Translation& t, const QString& comando, QString& ComandoTraduzido);

// "DROP CHECK_DEFAULT <column> <table>;" on SQL Server.
void dropDefaultByColumn(Translation& t, const QString& comando, QString& ComandoTraduzido);

}  // namespace qv::dialect
