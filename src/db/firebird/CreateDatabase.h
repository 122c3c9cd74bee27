#pragma once

#include <QString>

namespace qv::db {

// Creates an empty database (default character set UTF8) through the client library: a
// local path makes the file with the embedded engine, host:path asks a server. Throws an Error.
void createFirebirdDatabase(const QString& path, const QString& user, const QString& password);

}  // namespace qv::db
