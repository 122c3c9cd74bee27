#pragma once
// The GUIDs of the ledger, GER_SQL_EXECUTADO, read in one query: what a resumed run skips and a
// status report counts as applied. Only the script's own GUIDs are ever looked up, so rows the
// script does not know (another script's, a reserved row) change nothing.

#include <QSet>
#include <QString>

#include "db/sql/Connection.h"

namespace qv {

class RecordedGuids {
  public:
    // Every GUID_SQL, through the look-up handle; an Error when the table cannot be read.
    static RecordedGuids read(db::DataSet& lookUp);

    RecordedGuids() = default;
    explicit RecordedGuids(const QStringList& guids);

    // As the ledger's own look-up compares: trailing blanks do not count.
    bool contains(const QString& guid) const;

  private:
    QSet<QString> guids_;
};

}  // namespace qv
