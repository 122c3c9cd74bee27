#pragma once
// DB2: TIMESTAMP for DATE, constraint and index names of at most 18 characters (check names
// also made unique in their table), tables to reorganise after ALTER TABLE, and MODIFY as
// ALTER COLUMN ... SET DATA TYPE.

#include <QString>

#include "dialect/Translation.h"

namespace qv::dialect {

QString convertDateToTimestamp(const QString& text);

// Long names lose their underscores, then their first characters, down to 18.
QString shortenName(const QString& name);

QString shortenCheckConstraintName(Translation& t, const QString& text);
QString shortenForeignKeyName(Translation& t, const QString& text);
QString shortenPrimaryKeyName(Translation& t, const QString& text);
QString shortenUniqueName(Translation& t, const QString& text);
QString shortenIndexName(Translation& t, const QString& text);
void markTableForReorganisation(Translation& t, const QString& text);
QString modifyAsAlterColumnDb2(const QString& text);

}  // namespace qv::dialect
