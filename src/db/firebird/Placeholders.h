#pragma once
// The layer names parameters (":NAME"); the Firebird client library binds them by position.

#include <QString>
#include <QStringList>

namespace qv::db::firebird {

struct PositionalStatement {
    QString sql;        // every ":NAME" outside quotes and comments replaced by "?"
    QStringList names;  // the names in the order of their "?"
};

PositionalStatement toPositional(const QString& sql);

}  // namespace qv::db::firebird
