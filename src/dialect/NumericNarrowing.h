#pragma once
// NUMERIC columns become native integer types where the precision allows: SMALLINT on
// InterBase/Firebird, SMALLINT, INTEGER or DOUBLE on DB2. A CREATE statement narrows every
// column; any other statement only its first NUMERIC.

#include <QString>

namespace qv::dialect {

// Every NUMERIC of a CREATE statement, for DB2.
QString narrowEveryNumericForDb2(const QString& text);

// Every NUMERIC of a CREATE statement, for InterBase/Firebird.
QString narrowEveryNumericForFirebird(const QString& text);

QString narrowNumericForDb2(const QString& text);
QString narrowNumericForFirebird(const QString& text);

}  // namespace qv::dialect
