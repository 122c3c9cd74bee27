#pragma once
// Connecting to the customer's database with a first-choice and a fallback driver.

#include <QList>
#include <QString>
#include <optional>

#include "core/texts/UserTexts.h"
#include "db/ConfigureConnection.h"
#include "db/ConnectionSettings.h"
#include "db/DatabaseSession.h"

namespace qv::db {

// Every attempt failed: the last one's message, and every attempt in order.
struct ConnectionFailure {
    QString lastMessage;
    QList<ConnectionAttempt> attempts;
};

struct ConnectionOutcome {
    // The driver chosen last: the first choice, or the fallback once the first choice's
    // attempts failed. Always the first for DB2, whose set-up drops a failed opening.
    DriverChoice driver = DriverChoice::First;
    std::optional<ConnectionFailure> failure;
};

// Four attempts for Firebird, Oracle and SQL Server, the last two with the fallback driver;
// one for DB2, whose failure is dropped (the connection stays closed, and no failure is
// returned). Leaves the session's connection open unless it returns a failure.
ConnectionOutcome connectDatabase(DatabaseSession& session, const ConnectionSettings& settings);

// The text that tells a failure: `intro`, the last message, then every attempt's driver and
// message in order under the heading of `texts`; a run of attempts that failed alike is
// told once.
QString connectionFailureText(const QString& intro, const ConnectionFailure& failure,
                              const texts::UserTexts& texts);

}  // namespace qv::db
