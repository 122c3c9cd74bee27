#pragma once
// Opening the run log for the user: Notepad on Windows, the desktop's viewer for text elsewhere.

#include <QString>

namespace qv::window {

// notepad "<path>", the path with Windows separators.
QString notepadCommandLine(const QString& path);

// Starts the viewer without waiting for it; false when it could not be started.
bool openLog(const QString& path);

}  // namespace qv::window
