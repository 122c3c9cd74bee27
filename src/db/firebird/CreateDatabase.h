#pragma once

#include <QString>

namespace qv::db {

// Whether the engine waits for the disk at every commit of the database.
enum class ForcedWrites { On, Off };

// Creates an empty database (default character set UTF8) through the client library: a
// local path makes the file with the embedded engine, host:path asks a server. Throws an Error.
// Turning forced writes off is best effort: a database that keeps them is only slower.
void createFirebirdDatabase(const QString& path, const QString& user, const QString& password,
                            ForcedWrites forcedWrites = ForcedWrites::On);

}  // namespace qv::db
