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

// The session takes the settings' kind; its connection is filled for it and opened. For
// Oracle and SQL Server `driverLibrary` (chosen by connectDatabase) selects the first-choice
// driver when it names it, the second-choice one otherwise. A failed opening is tried once
// more, with the second-choice driver for Oracle and SQL Server, and the second failure is
// raised; DB2's failure is dropped and leaves the connection closed. Every failed opening is
// appended to `failedAttempts`.
void configureConnection(DatabaseSession& session, const ConnectionSettings& settings,
                         const QString& driverLibrary, QList<ConnectionAttempt>& failedAttempts);

// True only on Windows 95 and 98, which need the older driver libraries.
bool usesWindows9xDrivers();

// Every new SQL Server connection speaks Brazilian Portuguese (dates, messages); the kind is
// the session's at the moment of each opening.
void prepareNewConnection(DatabaseSession& session);

}  // namespace qv::db
