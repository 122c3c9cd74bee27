#pragma once
// Filling the session's connection for its database system and opening it.

#include <QList>
#include <QString>

#include "db/ConnectionSettings.h"
#include "db/DatabaseSession.h"

namespace qv::db {

// One failed opening of the connection: the driver, as the user reads it, and its message.
struct ConnectionAttempt {
    QString driver;
    QString message;
};

// What the settings ask of a connection with the given driver. Firebird logs in as sysdba with
// one of two fixed passwords; Oracle as the settings' Oracle user, DB2 and SQL Server as QTV,
// all three with the settings' password. For SQL Server the database is host:database, split
// at its first colon.
ConnectionRequest connectionRequest(const ConnectionSettings& settings, DriverChoice driver);

// The session takes the settings' kind; its connection is filled for it and opened, with
// `driver` (chosen by connectDatabase). A failed opening is tried once more, with the fallback
// driver for Oracle and SQL Server, and the second failure is raised; DB2's failure is dropped
// and leaves the connection closed. Every failed opening is appended to `failedAttempts`.
void configureConnection(DatabaseSession& session, const ConnectionSettings& settings,
                         DriverChoice driver, QList<ConnectionAttempt>& failedAttempts);

// Every new SQL Server connection speaks Brazilian Portuguese (dates, messages); the kind is
// the session's at the moment of each opening.
void prepareNewConnection(DatabaseSession& session);

}  // namespace qv::db
