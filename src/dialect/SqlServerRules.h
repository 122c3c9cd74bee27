#pragma once
// SQL Server: DATETIME, the MAX large-object types, identity columns for RAW, date literals
// for TO_DATE, the index filegroup, and MODIFY as ALTER COLUMN with the column's current
// nullability or type restated from the catalog.

#include <QString>

#include "dialect/Translation.h"

namespace qv::dialect {

QString convertDateAndLargeObjectTypes(const QString& text);
QString convertRawToIdentity(const QString& text);
QString convertFirstToDateCall(Translation& t, const QString& text);
QString placeIndexInFilegroup(Translation& t, const QString& text);
QString modifyAsAlterColumnSqlServer(Translation& t, const QString& text);

}  // namespace qv::dialect
