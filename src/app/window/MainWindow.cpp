/*
 * The main dialog window, which serves both as the engine's UserInterface and as the start-up's
 * view. The constructor builds controls with fixed geometry and sets the captions. The first show
 * centres the window and runs the start-up, which may arm a one-shot timer that starts a run
 * automatically. A run goes to a RunThread, which calls back runFinished. running_, startingUp_
 * and closeRequested_ decide whether a close happens at once, waits for the run or the start-up to
 * end, or is refused. Once a close is requested, open dialogs are dismissed and no new ones
 * appear.
 */
#include "app/window/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScreen>
#include <utility>

#include "app/window/Glyphs.h"
#include "app/window/LogViewer.h"
#include "core/BuildLanguage.h"
#include "core/Error.h"
#include "core/texts/UserTexts.h"
#include "db/sql/Backend.h"

namespace qv::window {

namespace {

// Tahoma 8 pt at 96 pixels per inch, or the closest sans-serif where it is not installed.
QFont windowFont() {
    // Tahoma is narrow; the substitutes keep the layout's texts inside their controls.
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Verdana"),
                                QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    // 11 pixels is 8 pt at 96 dpi (8 x 96 / 72 = 10.7, rounded up).
    font.setPixelSize(11);
    return font;
}

QFont boldFont() {
    QFont font = windowFont();
    font.setBold(true);
    return font;
}

// The designed place of the activity line; centreActivityLine may only widen it.
const QRect kActivityLine(96, 31, 136, 13);

// databaseLabel may grow to the right up to the version label; a longer name is elided in the
// middle and shown whole in its tooltip.
constexpr int kDatabaseLabelMaxWidth = 253;

}  // namespace

QRect widenedAboutCentre(const QRect& designed, int width) {
    if (width <= designed.width()) return designed;
    // The extra width is split between both sides, with an odd pixel rounded up: a designed width
    // of 136 and a text width of 141 give 3 on each side, for a width of 142.
    const int eachSide = (width - designed.width() + 1) / 2;
    return designed.adjusted(-eachSide, 0, eachSide, 0);
}

MainWindow::MainWindow(std::shared_ptr<db::BackendFactory> factory, app::Services services,
                       QStringList params, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      state_(std::move(factory), *this),
      services_(std::move(services)),
      params_(std::move(params)) {
    createComponents();
    createForm();
}

MainWindow::~MainWindow() {
    closeRequested_ = true;  // a run still under way gets no more dialogs
    // The run thread is destroyed here, while the window's members that it uses still exist.
    run_.reset();
    // Undoes a busy cursor left set, which would otherwise outlive the window.
    if (busy_) QApplication::restoreOverrideCursor();
}

void MainWindow::createComponents() {
    setObjectName(QStringLiteral("FrmPrincipal"));
    setFont(windowFont());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));  // the colour of button faces
    setPalette(pal);
    // The outer size minus the frame gives the client area the layout was designed for.
    setFixedSize(kLayoutOuterWidth - kFrameWidth, kLayoutOuterHeight - kFrameHeight);

    descriptionLabel = makeLabel(QStringLiteral("labDescr"), kActivityLine, false);
    descriptionLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    databaseLabel = makeLabel(QStringLiteral("lblBanco"), {8, 8, 47, 13}, true);
    versionLabel = makeLabel(QStringLiteral("lblVersao"), {269, 8, 52, 13}, true);

    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("pbProgressao"));
    progressBar->setGeometry(8, 55, 313, 21);
    // With the minimum at 1, a later setProgress(0) is clamped, so the bar shows 1 while progress_
    // records 0.
    progressBar->setRange(1, 100);
    progressBar->setValue(1);
    progressBar->setTextVisible(false);
    progress_ = 1;

    statementView = new QPlainTextEdit(this);
    statementView->setObjectName(QStringLiteral("mmoComando"));
    statementView->setGeometry(8, 88, 313, 153);

    runButton = makeButton(QStringLiteral("btnExecutar"), {59, 249, 92, 25}, lightningStrip());
    connect(runButton, &QPushButton::clicked, this, [this] { runClicked(); });
    closeButton = makeButton(QStringLiteral("btnFechar"), {171, 249, 92, 25}, doorStrip());
    connect(closeButton, &QPushButton::clicked, this, [this] { closeClicked(); });

    setTabOrder(statementView, runButton);
    setTabOrder(runButton, closeButton);

    automaticRunTimer = new QTimer(this);
    automaticRunTimer->setObjectName(QStringLiteral("tmrExecutaAutomatico"));
    // runAutomatically stops the timer on its first tick, so the timer fires once each time it is
    // armed.
    automaticRunTimer->setInterval(100);
    connect(automaticRunTimer, &QTimer::timeout, this, [this] { runAutomatically(); });
}

// A substitute font may be wider than the layout's: the label then grows about its centre.
void MainWindow::centreActivityLine() {
    const int textWidth =
        QFontMetrics(descriptionLabel->font()).horizontalAdvance(descriptionLabel->text());
    // Two pixels of slack over the measured text width.
    descriptionLabel->setGeometry(widenedAboutCentre(kActivityLine, textWidth + 2));
}

QLabel* MainWindow::makeLabel(const QString& name, const QRect& geometry, bool bold) {
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setGeometry(geometry);
    if (bold) label->setFont(boldFont());
    return label;
}

QPushButton* MainWindow::makeButton(const QString& name, const QRect& geometry,
                                    const QPixmap& glyphs) {
    auto* button = new QPushButton(this);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setIcon(iconFromStrip(glyphs));
    button->setIconSize(QSize(kGlyphSize, kGlyphSize));
    return button;
}

void MainWindow::applyCaptions() {
    setWindowTitle(captions_.window);
    descriptionLabel->setText(captions_.descriptionLabel);
    centreActivityLine();
    databaseLabel->setText(captions_.databaseLabel);
    versionLabel->setText(captions_.versionLabel);
    runButton->setText(captions_.runButton);
    closeButton->setText(captions_.closeButton);
}

void MainWindow::centreOnScreen() {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    // Without any screen the window stays where it is.
    if (!s) return;
    QRect r = frameGeometry();
    r.moveCenter(s->availableGeometry().center());
    move(r.topLeft());
}

void MainWindow::createForm() {
    app::applyLanguage(state_, captions_, qv::kBuildLanguage);
    applyCaptions();
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show runs the start-up; later shows, after the window is hidden, do not.
    if (shown_) return;
    shown_ = true;
    centreOnScreen();
    // While this is true, closeAfterInterruption only records the request instead of closing; the
    // check below acts on it.
    startingUp_ = true;
    showFirstTime();
    startingUp_ = false;
    // Asked to close during the start-up: a close inside the show event would not hold.
    if (closeRequested_) {
        automaticRunTimer->stop();
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

void MainWindow::showFirstTime() {
    try {
        app::startUpFromCommandLine(state_, params_, *this, services_);
    } catch (const std::exception& e) {
        showException(e);
    }
}

void MainWindow::runAutomatically() {
    setButtonsEnabled(false);
    automaticRunTimer->stop();
    // Records whether a run was started, so that runFinished knows to close the window after it.
    closeWhenRunEnds_ = startRun();
}

void MainWindow::runClicked() {
    startRun();
}

bool MainWindow::startRun() {
    // A second press during a run is ignored and returns false.
    if (running_) return false;
    running_ = true;
    setButtonsEnabled(false);
    run_.reset();  // the last run gives the state back before the next one takes it
    run_ = std::make_unique<RunThread>(state_, services_, *this,
                                       [this](const app::RunAttempt& a) { runFinished(a); });
    return true;
}

void MainWindow::runFinished(const app::RunAttempt& attempt) {
    lastRun_ = attempt;
    // Only an error the runner returned is shown here; a preparation stop gets no message from
    // this method.
    if (lastRun_.ranTo(RunOutcome::Error)) showError(lastRun_.run.error);
    running_ = false;
    // In automatic mode the buttons stay disabled: the window closes, or after an error stays
    // open for the user to read it and close the window.
    setButtonsEnabled(!state_.automatic);
    // std::exchange clears the flag, so a later manual run does not close the window; an automatic
    // run that ends in Error leaves it open.
    const bool automaticRunDone =
        std::exchange(closeWhenRunEnds_, false) && !lastRun_.ranTo(RunOutcome::Error);
    // A close requested during the run happens now, since running_ is false and closeEvent will
    // accept it.
    if (closeRequested_ || automaticRunDone) close();
}

void MainWindow::closeAfterInterruption() {
    closeRequested_ = true;
    automaticRunTimer->stop();
    dismissDialogs();
    // During a run or the start-up the close waits, and runFinished or showEvent performs it
    // later.
    if (!running_ && !startingUp_) close();
}

void MainWindow::dismissDialogs() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(w);
        // Rejecting ends each open exec; a confirm box then has no Yes click and answers No.
        if (dialog && dialog->isVisible()) dialog->reject();
    }
}

void MainWindow::closeClicked() {
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The run's thread works on the window's state and asks the window its questions.
    if (running_) {
        // Refused while a run works on the state; runFinished closes the window later only if a
        // close was requested or an automatic run finished.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void MainWindow::setButtonsEnabled(bool enabled) {
    runButton->setEnabled(enabled);
    closeButton->setEnabled(enabled);
}

void MainWindow::showException(const std::exception& e) {
    showError(userMessage(e, state_.texts));
}

// Once asked to close, the window asks and tells nothing more: nobody would wait for the answer.
void MainWindow::showMessage(const QString& text) {
    if (closeRequested_) return;
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quorvane"), text, QMessageBox::Ok, this);
    box.exec();
}

void MainWindow::showError(const QString& text) {
    if (closeRequested_) return;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Quorvane"), text, QMessageBox::Ok, this);
    box.exec();
}

Answer MainWindow::confirm(const QString& text, DefaultButton defaultButton) {
    if (closeRequested_) return Answer::No;
    QMessageBox box(QMessageBox::Question, texts::confirmationTitle(), text, QMessageBox::NoButton,
                    this);
    QPushButton* yes = box.addButton(texts::yesButton(), QMessageBox::YesRole);
    QPushButton* no = box.addButton(texts::noButton(), QMessageBox::NoRole);
    box.setDefaultButton(defaultButton == DefaultButton::Yes ? yes : no);
    // Escape, or closing the box, answers No.
    box.setEscapeButton(no);
    box.exec();
    // Any click other than Yes counts as No, including no click at all after dismissDialogs.
    return box.clickedButton() == yes ? Answer::Yes : Answer::No;
}

void MainWindow::setBusyCursor(bool busy) {
    // Repeated calls with the same value are ignored, so each override cursor that is set is
    // restored exactly once.
    if (busy == busy_) return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void MainWindow::setProgress(int percent) {
    progress_ = percent;
    // progress_ keeps the value asked for, while the bar shows it bounded: 150 shows as the
    // maximum.
    progressBar->setValue(qBound(progressBar->minimum(), percent, progressBar->maximum()));
}

void MainWindow::showStatement(const QString& statement) {
    statementView->setPlainText(statement);
}

void MainWindow::clearStatement() {
    statementView->clear();
}

bool MainWindow::openTextFile(const QString& path) {
    return openLog(path);
}

void MainWindow::resetProgress() {
    progressBar->setMaximum(100);
    // With the minimum at 1, the bar shows 1 here although progress_ is 0.
    setProgress(0);
}

void MainWindow::forceOuterSize(int width, int height) {
    // Sizes arrive as outer sizes, e.g. 337 x 315 from the start-up, and the frame is taken off as
    // in createComponents.
    setFixedSize(width - kFrameWidth, height - kFrameHeight);
}

void MainWindow::showDatabase(const QString& database, const QString& version) {
    const QFontMetrics fm(databaseLabel->font());
    // Adds one pixel of slack, then bounds the width between the designed 47 and 253. A name
    // measuring 300 wants 301 and gets 253; it is elided in the middle, and its tooltip shows the
    // full name.
    const int wanted = fm.horizontalAdvance(database) + 1;
    databaseLabel->resize(qBound(47, wanted, kDatabaseLabelMaxWidth), databaseLabel->height());
    databaseLabel->setText(fm.elidedText(database, Qt::ElideMiddle, databaseLabel->width()));
    databaseLabel->setToolTip(wanted > kDatabaseLabelMaxWidth ? database : QString());
    versionLabel->setText(version);
}

void MainWindow::armAutomaticTimer() {
    automaticRunTimer->start();
}

}  // namespace qv::window
