#pragma once
// Which errors of the systems reached through Qt's drivers say that the connection to the server
// is gone, as opposed to a statement the server refused.

#include <QString>

#include "core/DatabaseKind.h"

namespace qv::db {

// `nativeCode` is the driver's error code (an ORA number, a DB2 SQLCODE, an SQLSTATE list),
// `text` the server's and the driver's message; either may name the code.
bool losesConnection(DatabaseKind kind, const QString& nativeCode, const QString& text);

}  // namespace qv::db
