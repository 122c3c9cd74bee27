#pragma once
// A quick look at whether a Firebird server still answers, on an attachment of its own.

#include <QString>
#include <chrono>

namespace qv::db::firebird {

// Attaches to `database` (host/port:path, or a local file) with `timeout` to connect, asks the
// server for the database's on-disk version and detaches. Throws an Error when it cannot.
void probeDatabase(const QString& database, const QString& user, const QString& password,
                   std::chrono::milliseconds timeout);

}  // namespace qv::db::firebird
