#pragma once
// Where a database stands against a script, read without changing anything: its version
// against the script's, and which of the statements meant for its system the ledger holds.
// The statements are prepared, translated and planned exactly as a run would.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "db/DatabaseSession.h"
#include "runner/Directives.h"
#include "runner/Preparation.h"

namespace qv {

enum class VersionVerdict {
    Agrees,       // a run passes the script's version check
    Differs,      // a run stops at it
    Interrupted,  // an update of this script stopped half-way: a resumed run continues it
    Updated,      // the database stands at the version the script brings: the update is done
};

// Without a version condition in the script every version agrees.
VersionVerdict versionVerdict(const QString& database, const ScriptVersions& script);

struct PendingStatement {
    int line = 0;  // 1-based first text line
    QString text;  // as prepared for the system, before its translation
};

struct ScriptStatus {
    QString databaseVersion;
    ScriptVersions script;
    VersionVerdict verdict = VersionVerdict::Differs;
    int applied = 0;                  // recorded in the ledger: a resumed run skips them
    int unguarded = 0;                // run every time: no GUID, or a kind the ledger never records
    QList<PendingStatement> pending;  // would run and be recorded, in the script's order
    // Of an update that is done: ran but are not in the ledger (a tolerated failure, a row the
    // ledger refused). Nothing is pending then.
    int notRecorded = 0;
    std::optional<int> ledgerWidth;  // the characters GUID_SQL holds, when the catalogue tells
    bool complete = true;            // false when the script's last statement has no terminator
};

// Reads the version and the ledger in a read-only transaction, which it rolls back, and weighs
// the script for the session's system. The translation looks up the catalogue in the same
// transaction. Throws an Error when the version or the ledger cannot be read.
ScriptStatus readScriptStatus(db::DatabaseSession& session, const QStringList& lines,
                              const PreparationContext& ctx);

}  // namespace qv
