#pragma once
// The start-up of the commands that work on the database of a settings folder (run, status):
// the window's start-up, without a window and in automatic mode.

#include <QString>
#include <exception>

#include "app/engine/ApplicationState.h"
#include "app/engine/Services.h"

namespace qv::cli {

// Reads the settings of `dir` (the current folder when empty), connects and reads the version.
// False once a failed connection has been told; throws what the start-up throws. `command`
// names the command in what it prints.
bool startUpInFolder(app::ApplicationState& state, const QString& dir,
                     const app::Services& services, const char* command);

// A settings file that is no settings file at all (too large, a device): a wrong argument, not a
// failed connection.
bool isRefusedSettingsFile(const std::exception& error);

}  // namespace qv::cli
