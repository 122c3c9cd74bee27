/*
 * Checks the start-up sequence that runs when the window is shown, driven by command-line
 * switches. A recording view logs each call it receives in order, and the fixture's services stand
 * in for reading settings and connecting, so each test sees which steps ran and in what order. The
 * sequence resets progress and fixes the outer size. It reads the settings only when conexao.dat
 * is in the folder, then connects, fills the database labels and arms the timer in automatic mode.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

#include "app/EngineFixture.h"
#include "app/engine/StartUp.h"
#include "common/QtPrinters.h"

using namespace qv;
using namespace qv::app;

namespace {

struct RecordingView : StartupView {
    QStringList calls;
    void resetProgress() override { calls << "progress"; }
    void forceOuterSize(int w, int h) override { calls << QString("size %1x%2").arg(w).arg(h); }
    void showDatabase(const QString& b, const QString& v) override {
        calls << "labels " + b + "|" + v;
    }
    void armAutomaticTimer() override { calls << "timer"; }
};

void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

struct FormShowTest : ::testing::Test {
    test::EngineFixture fx;
    RecordingView view;
    QTemporaryDir dir;
    QString dirSwitch() const { return "/DIR=" + dir.path(); }
};

}  // namespace

// The state starts automatic, but without /EXE=AUTO the start-up clears that flag, and it sets
// defaultFirebirdUser back to true. The reader gets the folder with a '/' added, and the labels
// show the database path and the version the connection read.
TEST_F(FormShowTest, ReadsTheFolderConnectsAndShowsTheDatabase) {
    touch(dir.filePath("conexao.dat"));
    auto services = fx.services();
    services.connect = [&](ApplicationState& f) {
        f.version.version = "5.17";
        return true;
    };
    services.readSettings = [&](ApplicationState& f, const QString& folder) {
        fx.settingsRead << folder;
        f.settings.database = "/data/demo.fdb";
    };
    fx.state.automatic = true;
    fx.state.settings.defaultFirebirdUser = false;

    EXPECT_TRUE(startUpFromCommandLine(fx.state, {dirSwitch()}, view, services));

    EXPECT_EQ(fx.settingsRead, QStringList{dir.path() + "/"});
    EXPECT_EQ(view.calls, (QStringList{"progress", "size 337x315", "labels /data/demo.fdb|5.17"}));
    EXPECT_FALSE(fx.state.automatic);
    EXPECT_FALSE(fx.state.reportToleratedFailures);
    EXPECT_TRUE(fx.state.settings.defaultFirebirdUser);
}

// With only the marker file present, no settings are read and tolerated failures are reported. The
// lower-case "/exe=AUTO" still makes the run automatic.
TEST_F(FormShowTest, WithoutSettingsFileNothingIsReadAndTheConnectionIsTriedAnyway) {
    touch(dir.filePath("TesteMarvold.txt"));
    EXPECT_FALSE(startUpFromCommandLine(fx.state, {dirSwitch(), "/exe=AUTO"}, view, [&] {
        auto s = fx.services();
        s.connect = [](ApplicationState&) { return false; };
        return s;
    }()));
    EXPECT_TRUE(fx.settingsRead.isEmpty());
    EXPECT_TRUE(fx.state.reportToleratedFailures);
    // A failed connection still fills the labels and arms the automatic run.
    EXPECT_EQ(view.calls, (QStringList{"progress", "size 337x315", "labels |", "timer"}));
    EXPECT_TRUE(fx.state.automatic);
}

// The exception leaves startUpFromCommandLine, so no connection is tried, no labels are filled and
// no timer is armed. automatic stays false although the switch asked for it.
TEST_F(FormShowTest, AFailingSettingsFileEndsTheSequenceAtThatStep) {
    touch(dir.filePath("conexao.dat"));
    auto services = fx.services();
    services.readSettings = [](ApplicationState&, const QString&) {
        throw std::runtime_error("cannot read conexao.dat");
    };
    EXPECT_THROW(startUpFromCommandLine(fx.state, {dirSwitch(), "/EXE=AUTO"}, view, services),
                 std::runtime_error);
    EXPECT_EQ(fx.connectCalls, 0);
    EXPECT_EQ(view.calls, (QStringList{"progress", "size 337x315"}));
    EXPECT_FALSE(fx.state.automatic);
}
