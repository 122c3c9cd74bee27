/*
 * On systems other than Windows, decides whether the engine's lock folder must move and, if it
 * must, points FIREBIRD_LOCK at a per-user folder. lockFolderToUse makes the decision from plain
 * flags, while ensureUsableLockFolder gathers those flags from the environment and the file
 * system.
 */
#include "db/firebird/FirebirdLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace qv::db::firebird {

namespace {

#ifndef Q_OS_WIN

bool usable(const QString& folder) {
    const QFileInfo info(folder);
    // An existing folder must be a directory the user can write and enter; a missing one only
    // needs a writable parent.
    if (info.exists()) return info.isDir() && info.isWritable() && info.isExecutable();
    return QFileInfo(info.absolutePath()).isWritable();  // the engine creates it
}

QString ownLockFolder() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.cache");
    return base + QStringLiteral("/quorvane/firebird-lock");
}

#endif

}  // namespace

QString lockFolderToUse(bool lockVariableSet, bool defaultFolderUsable, const QString& ownFolder) {
    // Variable unset and default not usable gives ownFolder; either flag set gives an empty
    // string.
    if (lockVariableSet || defaultFolderUsable) return {};
    return ownFolder;
}

void ensureUsableLockFolder(const QString& defaultFolder) {
#ifdef Q_OS_WIN
    Q_UNUSED(defaultFolder);  // the engine keeps its locks elsewhere there
#else
    const QString folder = lockFolderToUse(qEnvironmentVariableIsSet("FIREBIRD_LOCK"),
                                           usable(defaultFolder), ownLockFolder());
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    // Access is limited to the owner before the path is exported for the client library to read.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
#endif
}

}  // namespace qv::db::firebird
