#pragma once
// Reading the connection's "Key=Value" parameter lines.

#include <QString>
#include <QStringList>

namespace qv::db {

// The value of the first line whose key equals `key` (any case); `fallback` when none.
QString paramValue(const QStringList& lines, const QString& key, const QString& fallback = {});

}  // namespace qv::db
