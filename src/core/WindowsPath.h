#pragma once

#include <QString>

namespace qv {

// A path written for Windows (/DIR=, --dir, DIRATUALIZACAO=), in the form Qt reads on every
// system: backslashes become slashes, which Windows reads alike and elsewhere are the only
// separator; a separator doubled inside the path, as the folder switch adds one after the
// user's own, becomes one. The two that open a network path (\\server\share) stay.
QString pathFromWindows(const QString& path);

}  // namespace qv
