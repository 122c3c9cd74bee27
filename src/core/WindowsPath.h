#pragma once

#include <QString>

namespace qv {

// A path written for Windows, as this system reads it: only Windows reads "\" as a separator,
// so elsewhere backslashes become slashes and the file is found at all.
QString pathFromWindows(const QString& path);

}  // namespace qv
