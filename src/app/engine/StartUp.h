#pragma once
// The start-up sequence that runs when the main window is first shown.

#include <QString>
#include <QStringList>

#include "app/engine/ApplicationState.h"
#include "app/engine/CommandLine.h"
#include "app/engine/Services.h"

namespace qv::app {

// The window's part of the start-up; the command line has no window and ignores most of it.
class StartupView {
  public:
    virtual ~StartupView() = default;
    virtual void resetProgress() = 0;  // maximum 100, position 0
    virtual void forceOuterSize(int width, int height) = 0;
    virtual void showDatabase(const QString& database, const QString& version) = 0;
    virtual void armAutomaticTimer() = 0;
};

inline constexpr int kOuterWidth = 337;
inline constexpr int kOuterHeight = 315;
inline constexpr auto kSettingsFileName = u"conexao.dat";

// The sequence after the command line has been read; true when the connection was made.
// An exception ends it at the step that raised it.
bool startUp(ApplicationState& state, const StartSwitches& switches, StartupView& view,
             const Services& services);

// Reads the command line, then the sequence above.
bool startUpFromCommandLine(ApplicationState& state, const QStringList& params, StartupView& view,
                            const Services& services);

}  // namespace qv::app
