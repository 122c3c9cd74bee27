#pragma once
// The main window: shows the database and its version, runs the update on a press of
// runButton or once by itself in automatic mode, and is the engine's user interface. The
// preparation and the run are made on a thread of their own (RunThread).

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRect>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <memory>

#include "app/engine/ApplicationState.h"
#include "app/engine/InterfaceLanguage.h"
#include "app/engine/Services.h"
#include "app/engine/StartUp.h"
#include "app/window/RunThread.h"
#include "core/UserInterface.h"

namespace qv::window {

// The dialog frame that the layout's outer sizes include: 3 pixels at each side and a
// 19-pixel caption, so the client area is the outer size less 6 x 25.
inline constexpr int kFrameWidth = 6;
inline constexpr int kFrameHeight = 25;
inline constexpr int kLayoutOuterWidth = 335;
inline constexpr int kLayoutOuterHeight = 313;

// `designed` made at least `width` wide about the same centre: the extra width is split evenly,
// rounded up to an even number of pixels so that both sides get the same.
QRect widenedAboutCentre(const QRect& designed, int width);

class MainWindow : public QWidget, public UserInterface, public app::StartupView {
  public:
    // `params`: the command line without the program's name.
    MainWindow(std::shared_ptr<db::BackendFactory> factory, app::Services services,
               QStringList params, QWidget* parent = nullptr);
    ~MainWindow() override;

    app::ApplicationState& state() { return state_; }
    bool running() const { return running_; }
    const app::RunAttempt& lastRun() const { return lastRun_; }

    // The run has been asked to stop (a signal): the window closes once it has stopped, at
    // once when no run is under way. Open dialogs are dismissed as if the user cancelled them.
    void closeAfterInterruption();

    // Components, named as the layout names them.
    QLabel* descriptionLabel;
    QLabel* databaseLabel;
    QLabel* versionLabel;
    QProgressBar* progressBar;
    QPlainTextEdit* statementView;
    QPushButton* runButton;
    QPushButton* closeButton;
    QTimer* automaticRunTimer;

    // UserInterface
    void showMessage(const QString& text) override;
    void showError(const QString& text) override;
    Answer confirm(const QString& text, DefaultButton defaultButton) override;
    void setBusyCursor(bool busy) override;
    void setProgress(int percent) override;
    int progress() const override { return progress_; }
    void showStatement(const QString& statement) override;
    void clearStatement() override;
    bool openTextFile(const QString& path) override;

    // StartupView
    void resetProgress() override;
    void forceOuterSize(int width, int height) override;
    void showDatabase(const QString& database, const QString& version) override;
    void armAutomaticTimer() override;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void createComponents();
    QLabel* makeLabel(const QString& name, const QRect& geometry, bool bold);
    QPushButton* makeButton(const QString& name, const QRect& geometry, const QPixmap& glyphs);
    void applyCaptions();
    void centreActivityLine();
    void centreOnScreen();
    void createForm();
    void showFirstTime();
    void runAutomatically();
    void runClicked();
    // False when a run is under way already.
    bool startRun();
    void runFinished(const app::RunAttempt& attempt);
    void closeClicked();
    void setButtonsEnabled(bool enabled);
    void dismissDialogs();
    // The standard error box for an error that leaves an event handler.
    void showException(const std::exception& e);

    app::ApplicationState state_;
    app::Services services_;
    QStringList params_;
    app::Captions captions_;
    app::RunAttempt lastRun_;
    std::unique_ptr<RunThread> run_;  // the last run's; its thread has ended unless running_
    bool shown_ = false;
    bool running_ = false;
    bool startingUp_ = false;
    bool closeRequested_ = false;
    bool closeWhenRunEnds_ = false;  // automatic mode
    bool busy_ = false;
    int progress_ = 0;
};

}  // namespace qv::window
