#include "core/WindowsPath.h"

#include "core/Text.h"

namespace qv {

QString pathFromWindows(const QString& path) {
#ifdef Q_OS_WIN
    return path;
#else
    return replaceAll(path, QStringLiteral("\\"), QStringLiteral("/"));
#endif
}

}  // namespace qv
