/*
 * Loads GUID_SQL from GER_SQL_EXECUTADO into a set and answers membership with trailing blanks
 * ignored on both sides.
 */
#include "runner/RecordedGuids.h"

#include <QStringList>

#include "core/Text.h"

namespace qv {

namespace {

// Trailing blanks are dropped so that a padded stored value matches the script's GUID.
QString comparable(const QString& guid) {
    return trimEnd(guid).toString();
}

}  // namespace

RecordedGuids::RecordedGuids(const QStringList& guids) {
    for (const QString& guid : guids) guids_.insert(comparable(guid));
}

RecordedGuids RecordedGuids::read(db::DataSet& lookUp) {
    lookUp.close();
    lookUp.setCommandText(QStringLiteral("select GUID_SQL from GER_SQL_EXECUTADO"));
    lookUp.open();
    QStringList guids;
    for (lookUp.first(); !lookUp.eof(); lookUp.next())
        guids << lookUp.fieldByName(QStringLiteral("GUID_SQL")).asString();
    lookUp.close();
    return RecordedGuids(guids);
}

bool RecordedGuids::contains(const QString& guid) const {
    // An empty GUID is never found, even if the ledger holds a blank row.
    return !guid.isEmpty() && guids_.contains(comparable(guid));
}

}  // namespace qv
