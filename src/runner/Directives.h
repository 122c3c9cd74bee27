#pragma once
// The actions of the header directives: the version check, the limit transaction, the
// test-version question and the expiry check. Each may stop the run before its statements.

#include <QList>

#include "runner/Preparation.h"

namespace qv {

struct RunState;

// False when a directive stops the run early; the user has been told why.
bool actOnDirectives(RunState& run, const QList<DirectiveHit>& hits);

// The database's version D against the script's V: equal once every 'T' is removed from both,
// or V equal to D with every 'X' removed.
bool versionsAgree(const QString& database, const QString& script);

}  // namespace qv
