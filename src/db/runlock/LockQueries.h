#pragma once
// What the run lock of every system sends and reads back.

#include <QVariant>
#include <optional>

#include "db/DatabaseSession.h"
#include "db/RunLock.h"

namespace qv::db::runlock {

ResultSet run(DatabaseSession& session, const QString& sql, const Params& params = {});
QVariant firstValue(const ResultSet& result);

// A program as the server names it: a path, of which the file name is kept.
QString programName(const QString& path);

// The holder in a row whose columns are, in order: host, process id, program, since, user. A
// process id may carry more after its digits (Oracle: "1234:5678").
LockHolder holderInRow(const QVariantList& row);

// The holder named by the first row; unnamed when there is none or the query fails (the lock
// is held all the same).
LockHolder holderNamedBy(DatabaseSession& session, const QString& sql);

}  // namespace qv::db::runlock
