#include "app/window/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScreen>

#include "app/engine/RunPreparation.h"
#include "app/window/Glyphs.h"
#include "app/window/LogViewer.h"
#include "core/Error.h"
#include "db/sql/Backend.h"
#include "script/Idioma.h"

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
    font.setPixelSize(11);
    return font;
}

QFont boldFont() {
    QFont font = windowFont();
    font.setBold(true);
    return font;
}

const QRect kActivityLine(96, 31, 136, 13);

// lblBanco may grow to the right up to the version label; a longer name is elided in the
// middle and shown whole in its tooltip.
constexpr int kBancoMaxWidth = 253;

}  // namespace

QRect widenedAboutCentre(const QRect& designed, int width) {
    if (width <= designed.width()) return designed;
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
    FormCreate();
}

MainWindow::~MainWindow() {
    if (busy_) QApplication::restoreOverrideCursor();
}

void MainWindow::createComponents() {
    setObjectName(QStringLiteral("FrmPrincipal"));
    setFont(windowFont());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));  // the colour of button faces
    setPalette(pal);
    setFixedSize(kLayoutOuterWidth - kFrameWidth, kLayoutOuterHeight - kFrameHeight);

    labDescr = makeLabel(QStringLiteral("labDescr"), kActivityLine, false);
    labDescr->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblBanco = makeLabel(QStringLiteral("lblBanco"), {8, 8, 47, 13}, true);
    lblVersao = makeLabel(QStringLiteral("lblVersao"), {269, 8, 52, 13}, true);

    pbProgressao = new QProgressBar(this);
    pbProgressao->setObjectName(QStringLiteral("pbProgressao"));
    pbProgressao->setGeometry(8, 55, 313, 21);
    pbProgressao->setRange(1, 100);
    pbProgressao->setValue(1);
    pbProgressao->setTextVisible(false);
    progress_ = 1;

    mmoComando = new QPlainTextEdit(this);
    mmoComando->setObjectName(QStringLiteral("mmoComando"));
    mmoComando->setGeometry(8, 88, 313, 153);

    btnExecutar = makeButton(QStringLiteral("btnExecutar"), {59, 249, 92, 25}, lightningStrip());
    connect(btnExecutar, &QPushButton::clicked, this, [this] { btnExecutarClick(); });
    btnFechar = makeButton(QStringLiteral("btnFechar"), {171, 249, 92, 25}, doorStrip());
    connect(btnFechar, &QPushButton::clicked, this, [this] { btnFecharClick(); });

    setTabOrder(mmoComando, btnExecutar);
    setTabOrder(btnExecutar, btnFechar);

    tmrExecutaAutomatico = new QTimer(this);
    tmrExecutaAutomatico->setObjectName(QStringLiteral("tmrExecutaAutomatico"));
    tmrExecutaAutomatico->setInterval(100);
    connect(tmrExecutaAutomatico, &QTimer::timeout, this, [this] { tmrExecutaAutomaticoTimer(); });
}

// A substitute font may be wider than the layout's: the label then grows about its centre.
void MainWindow::centreActivityLine() {
    const int textWidth = QFontMetrics(labDescr->font()).horizontalAdvance(labDescr->text());
    labDescr->setGeometry(widenedAboutCentre(kActivityLine, textWidth + 2));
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
    labDescr->setText(captions_.labDescr);
    centreActivityLine();
    lblBanco->setText(captions_.lblBanco);
    lblVersao->setText(captions_.lblVersao);
    btnExecutar->setText(captions_.btnExecutar);
    btnFechar->setText(captions_.btnFechar);
}

void MainWindow::centreOnScreen() {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    QRect r = frameGeometry();
    r.moveCenter(s->availableGeometry().center());
    move(r.topLeft());
}

void MainWindow::FormCreate() {
    app::applyLanguage(state_, captions_, qv::Idioma);
    applyCaptions();
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    centreOnScreen();
    startingUp_ = true;
    FormShow();
    startingUp_ = false;
    // Asked to close during the start-up: a close inside the show event would not hold.
    if (closeRequested_) {
        tmrExecutaAutomatico->stop();
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

void MainWindow::FormShow() {
    try {
        app::startUpFromCommandLine(state_, params_, *this, services_);
    } catch (const std::exception& e) {
        showException(e);
    }
}

void MainWindow::tmrExecutaAutomaticoTimer() {
    setButtonsEnabled(false);
    tmrExecutaAutomatico->stop();
    btnExecutarClick();
    if (!lastRun_.ranTo(RunOutcome::Error)) close();
}

void MainWindow::btnExecutarClick() {
    if (running_) return;
    running_ = true;
    setButtonsEnabled(false);
    try {
        lastRun_ = app::prepareAndRun(state_, services_);
        if (lastRun_.ranTo(RunOutcome::Error)) showError(lastRun_.run.error);
    } catch (const std::exception& e) {
        lastRun_ = app::RunAttempt::failed(userMessage(e));
        showException(e);
    }
    running_ = false;
    // In automatic mode the buttons stay disabled: the window closes, or after an error stays
    // open for the user to read it and close the window.
    setButtonsEnabled(!state_.automatic);
    if (closeRequested_) close();
}

void MainWindow::closeAfterInterruption() {
    closeRequested_ = true;
    tmrExecutaAutomatico->stop();
    dismissDialogs();
    if (!running_ && !startingUp_) close();
}

void MainWindow::dismissDialogs() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(w);
        if (dialog && dialog->isVisible()) dialog->reject();
    }
}

void MainWindow::btnFecharClick() {
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The runner yields to the event loop between statements; it must not lose its window.
    if (running_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void MainWindow::setButtonsEnabled(bool enabled) {
    btnExecutar->setEnabled(enabled);
    btnFechar->setEnabled(enabled);
}

void MainWindow::showException(const std::exception& e) {
    showError(userMessage(e));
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
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmação"), text,
                    QMessageBox::NoButton, this);
    QPushButton* yes = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
    box.setDefaultButton(defaultButton == DefaultButton::Yes ? yes : no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes ? Answer::Yes : Answer::No;
}

void MainWindow::setBusyCursor(bool busy) {
    if (busy == busy_) return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void MainWindow::processEvents() {
    QCoreApplication::processEvents();
}

void MainWindow::setProgress(int percent) {
    progress_ = percent;
    pbProgressao->setValue(qBound(pbProgressao->minimum(), percent, pbProgressao->maximum()));
}

void MainWindow::showStatement(const QString& statement) {
    mmoComando->setPlainText(statement);
}

void MainWindow::clearStatement() {
    mmoComando->clear();
}

bool MainWindow::openTextFile(const QString& path) {
    return openLog(path);
}

void MainWindow::resetProgress() {
    pbProgressao->setMaximum(100);
    setProgress(0);
}

void MainWindow::forceOuterSize(int width, int height) {
    setFixedSize(width - kFrameWidth, height - kFrameHeight);
}

void MainWindow::showDatabase(const QString& banco, const QString& versao) {
    const QFontMetrics fm(lblBanco->font());
    const int wanted = fm.horizontalAdvance(banco) + 1;
    lblBanco->resize(qBound(47, wanted, kBancoMaxWidth), lblBanco->height());
    lblBanco->setText(fm.elidedText(banco, Qt::ElideMiddle, lblBanco->width()));
    lblBanco->setToolTip(wanted > kBancoMaxWidth ? banco : QString());
    lblVersao->setText(versao);
}

void MainWindow::armAutomaticTimer() {
    tmrExecutaAutomatico->start();
}

}  // namespace qv::window
