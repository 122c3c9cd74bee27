#pragma once
// InterBase/Firebird: large text, column drops, checks that admit NULL in nullable columns,
// and MODIFY as ALTER ... TYPE with the nullability handed to the runner.

#include <QString>

#include "dialect/Translation.h"

namespace qv::dialect {

QString convertColumnDropAndClob(const QString& text);
QString deleteLeftoverColumnWord(const QString& text);
QString admitNullInCheck(Translation& t, const QString& text);
QString modifyAsAlterType(Translation& t, const QString& text);

}  // namespace qv::dialect
