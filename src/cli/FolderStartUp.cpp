#include "cli/FolderStartUp.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "app/engine/StartUp.h"
#include "cli/StandardStreams.h"
#include "core/texts/CommandLineTexts.h"
#include "db/SettingsFiles.h"

namespace qv::cli {

namespace {

// The command line has no window: only the automatic run matters.
struct NoWindow : app::StartupView {
    void resetProgress() override {}
    void forceOuterSize(int, int) override {}
    void showDatabase(const QString&, const QString&) override {}
    void armAutomaticTimer() override {}
};

// The window says nothing of a missing conexao.dat; unattended, the log of a scheduled job is
// all the user has, so name the file the defaults stand in for.
void noteMissingSettings(const QString& startFolder, const char* command) {
    const QString settings = startFolder + QString::fromUtf16(app::kSettingsFileName);
    if (QFileInfo::exists(settings)) return;  // anything else of that name: the reader tells
    writeText(stderr, texts::commandLineTexts().settingsFileMissing.arg(
                          QLatin1String(command),
                          QDir::toNativeSeparators(QFileInfo(settings).absoluteFilePath())));
}

}  // namespace

bool startUpInFolder(app::ApplicationState& state, const QString& dir,
                     const app::Services& services, const char* command) {
    app::StartSwitches switches;
    if (!dir.isEmpty()) switches.startFolder = dir + QLatin1Char('/');
    switches.modeText = QStringLiteral("AUTO");
    noteMissingSettings(switches.startFolder, command);
    NoWindow view;
    return app::startUp(state, switches, view, services);
}

bool isRefusedSettingsFile(const std::exception& error) {
    const auto* settings = dynamic_cast<const db::SettingsError*>(&error);
    return settings && db::refusesFile(*settings);
}

}  // namespace qv::cli
