#pragma once

#include <QDateTime>

#include "db/DatabaseSession.h"

namespace qv::db {

// Today at midnight as the server sees it (SQL Server, Oracle), else by the workstation's
// clock; never fails. Reads through the session's look-up handle.
QDateTime serverDate(DatabaseSession& session);

}  // namespace qv::db
