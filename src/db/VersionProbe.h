#pragma once
// The database's version from GER_DBVERSAO and, for Oracle, the server's major version.

#include <QString>

#include "db/DatabaseSession.h"

namespace qv::db {

struct DatabaseVersion {
    QString version;  // the column VERSAO, as text
    QString release;  // the integer in RELEASE, or else RELEASE_BANCO, in decimal
};

struct VersionProbe {
    DatabaseVersion database;
    double oracleVersion = 0;  // e.g. 11, 12 or 19; 0 for the other systems
};

// Reads through the session's statement data set, for the session's kind. Best effort: the
// read stops at its first failure, silently, and every value not read by then keeps its value
// in `known`. The data set is closed after a complete read.
VersionProbe probeVersion(DatabaseSession& session, const VersionProbe& known);

}  // namespace qv::db
