/*
 * Rewrites a Windows-style path into the slash-only form Qt reads.
 */
#include "core/WindowsPath.h"

#include "core/Text.h"

namespace qv {

QString pathFromWindows(const QString& path) {
    const QString slashes = replaceAll(path, QStringLiteral("\\"), QStringLiteral("/"));
    QString out;
    for (const QChar c : slashes)
        if (c != QLatin1Char('/') || !out.endsWith(QLatin1Char('/'))) out += c;
    // Collapsing drops one slash of a leading "\\server"; adding it back gives "//server/share".
    return slashes.startsWith(QLatin1String("//")) ? QLatin1Char('/') + out : out;
}

}  // namespace qv
