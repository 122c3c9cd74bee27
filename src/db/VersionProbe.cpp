/*
 * Reads the database's version and release from GER_DBVERSAO through the session's statement data
 * set and, for Oracle, the server's major version from v$instance. It starts from a copy of
 * `known`, so a value that could not be read keeps what the caller passed in.
 */
#include "db/VersionProbe.h"

#include "db/sql/Backend.h"

namespace qv::db {

namespace {

// fieldByName throws an Error for a column the open query lacks, and that is taken as the column
// being absent.
bool hasColumn(const DataSet& ds, const QString& name) {
    try {
        ds.fieldByName(name);
        return true;
    } catch (const Error&) {
        return false;
    }
}

// The data set may still be open from the previous query, so it is closed before it takes new
// text.
void openQuery(DataSet& ds, const QString& query) {
    ds.close();
    ds.setCommandText(query);
    ds.open();
}

}  // namespace

VersionProbe probeVersion(DatabaseSession& session, const VersionProbe& known) {
    VersionProbe probe = known;
    DataSet& ds = session.statement;
    try {
        openQuery(ds, QStringLiteral(" select * FROM GER_DBVERSAO "));
        probe.database.version = ds.fieldByName(QStringLiteral("VERSAO")).asString();
        // Tables without RELEASE are read from RELEASE_BANCO; when neither exists, fieldByName
        // throws and the release stays as it was in `known`.
        const QString release = hasColumn(ds, QStringLiteral("RELEASE"))
                                    ? QStringLiteral("RELEASE")
                                    : QStringLiteral("RELEASE_BANCO");
        probe.database.release = QString::number(ds.fieldByName(release).asInteger());
        if (session.kind == DatabaseKind::Oracle) {
            // Only the first two characters of VERSION are taken, so "19.3.0.0.0" gives "19" and
            // then 19.
            openQuery(ds, QStringLiteral(" select substr(VERSION,1,2) VERSAO from v$instance "));
            probe.oracleVersion = ds.fieldByName(QStringLiteral("VERSAO")).asFloat();
        } else {
            probe.oracleVersion = 0;
        }
        ds.close();
    } catch (const std::exception&) {
        // Best effort: a database without the table still connects.
    }
    return probe;
}

}  // namespace qv::db
