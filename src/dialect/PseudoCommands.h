#pragma once
// The script's pseudo-commands that drop a check constraint, or on SQL Server a column
// default, by column and table: the constraint's name comes from the catalog.

#include <QString>

#include "dialect/Translation.h"

namespace qv::dialect {

// "DROP CHECK_CONSTRAINT <column> <table>;" on every kind. The ALTER TABLE that drops it;
// nothing to execute when the catalog knows no such constraint.
QString dropCheckConstraintByColumn(Translation& t, const QString& statement);

// "DROP CHECK_DEFAULT <column> <table>;" on SQL Server, likewise.
QString dropDefaultByColumn(Translation& t, const QString& statement);

}  // namespace qv::dialect
