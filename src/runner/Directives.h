#pragma once
// The actions of the header directives: the version check, the limit transaction, the
// test-version question and the expiry check. Each may stop the run before its statements.

#include <QList>
#include <optional>

#include "runner/Preparation.h"

namespace qv {

struct RunState;

// False when a directive stops the run early; the user has been told why.
bool actOnDirectives(RunState& run, const QList<DirectiveHit>& hits);

// The database's version D against the script's V: equal once every 'T' is removed from both,
// or V equal to D with every 'X' removed.
bool versionsAgree(const QString& database, const QString& script);

// What an update leaves behind when it stops half-way: the script's update version
// ("VERSAO_ATUALIZACAO=") with every 'T' removed, then 'X'. Empty without an update version.
QString interruptedUpdateVersion(const QString& updateVersion);

// The first version condition and the first update version a script states, wherever they
// stand (directives act on comments and on other systems' statements too).
struct ScriptVersions {
    std::optional<QString> expected;  // "VERSAOBANCO="
    std::optional<QString> update;    // "VERSAO_ATUALIZACAO="
};
ScriptVersions scriptVersions(const QList<PreparedStatement>& statements);

}  // namespace qv
