#pragma once
// The embedded engine keeps its lock files in /tmp/firebird; a desktop user who cannot write
// there (another user created it) would be stopped with "Permission denied".

#include <QString>

namespace qv::db::firebird {

// The folder to put in FIREBIRD_LOCK, or empty when nothing must change: the variable is
// already set, or the default folder can be used.
QString lockFolderToUse(bool lockVariableSet, bool defaultFolderUsable, const QString& ownFolder);

// Applies the rule to this process; call before the first use of the client library.
// `defaultFolder` is where the engine would put its locks.
void ensureUsableLockFolder(const QString& defaultFolder = QStringLiteral("/tmp/firebird"));

}  // namespace qv::db::firebird
