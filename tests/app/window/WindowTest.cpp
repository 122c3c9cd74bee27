#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <stdexcept>

#include "app/EngineFixture.h"
#include "app/engine/DatabaseStartup.h"
#include "app/engine/InterfaceLanguage.h"
#include "app/engine/RunLockStep.h"
#include "app/window/Glyphs.h"
#include "app/window/LogViewer.h"
#include "app/window/MainWindow.h"
#include "common/QtPrinters.h"
#include "core/BuildLanguage.h"
#include "db/Connect.h"
#include "db/QtBackend.h"
#include "runner/RunEnvironment.h"
#include "support/FirebirdFixture.h"

using namespace qv;
using namespace qv::window;

void PrintTo(const QRect& r, std::ostream* os) {
    *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}

namespace {

QApplication& application() {
    static int argc = 1;
    static char name[] = "window_tests";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: at exit Qt SQL's clean-up, registered with the application, would run
    // after Qt SQL's own statics are gone (a test that opens a Qt SQL connection crashes there).
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// The window with its dialogs answered from a queue instead of shown.
class TestWindow : public MainWindow, public test::DialogLog {
  public:
    using MainWindow::MainWindow;
    void showMessage(const QString& t) override { messages << t; }
    void showError(const QString& t) override { errors << t; }
    Answer confirm(const QString& t, DefaultButton) override { return ask(t); }
};

// Runs `call` in the window's thread and waits for it: the run's thread may not touch widgets.
template <class Call>
void onWindowThread(QObject* window, Call call) {
    QMetaObject::invokeMethod(window, call, Qt::BlockingQueuedConnection);
}

QWidget* nextTabStop(QWidget* w) {
    for (QWidget* n = w->nextInFocusChain(); n != w; n = n->nextInFocusChain())
        if ((n->focusPolicy() & Qt::TabFocus) && n->parentWidget() == w->parentWidget()) return n;
    return nullptr;
}

struct WindowTest : ::testing::Test {
    void SetUp() override { application(); }
    test::EngineFixture fx;
    bool buttonsEnabledDuringRun = true;

    app::Services services(TestWindow*& w) {
        app::Services s = fx.services();
        s.connect = [this](app::ApplicationState& f) {
            f.settings.database = "/srv/demo/demo.fdb";
            f.version.version = "5.17";
            ++fx.connectCalls;
            return true;
        };
        auto run = s.runScript;
        s.runScript = [this, run, &w](db::DatabaseSession& session, const QStringList& lines,
                                      const RunOptions& options, UserInterface& ui) {
            onWindowThread(w, [&] {
                buttonsEnabledDuringRun = w->runButton->isEnabled() || w->closeButton->isEnabled();
            });
            return run(session, lines, options, ui);
        };
        return s;
    }

    // Runs the event loop until `done` or `ms` have passed.
    template <class Pred>
    bool waitFor(Pred done, int ms = 2000) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    // A press of the run button, to the end of the run (a lock held elsewhere is tried for
    // seconds).
    bool press(MainWindow& w) {
        w.runButton->click();
        return waitFor([&] { return !w.running(); }, 30000);
    }
};

}  // namespace

TEST_F(WindowTest, LayoutAsDesigned) {
    TestWindow* w = nullptr;
    TestWindow win(fx.factory, services(w), {});
    w = &win;
    EXPECT_EQ(win.size(), QSize(329, 288));  // the layout's outer 335 x 313 less the frame
    EXPECT_EQ(win.minimumSize(), win.maximumSize());
    EXPECT_FALSE(win.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(win.windowFlags() & Qt::WindowMaximizeButtonHint);

    struct Case {
        QWidget* widget;
        QRect geometry;
    };
    const Case cases[] = {
        {win.databaseLabel, {8, 8, 47, 13}}, {win.versionLabel, {269, 8, 52, 13}},
        {win.progressBar, {8, 55, 313, 21}}, {win.statementView, {8, 88, 313, 153}},
        {win.runButton, {59, 249, 92, 25}},  {win.closeButton, {171, 249, 92, 25}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.widget->geometry(), c.geometry) << c.widget->objectName().toStdString();

    EXPECT_EQ(win.font().family(), "Tahoma");
    EXPECT_EQ(win.font().pixelSize(), 11);
    // The activity line keeps its place; a wider substitute font widens it equally on both sides.
    const QRect activity(96, 31, 136, 13), shown = win.descriptionLabel->geometry();
    EXPECT_EQ(activity.left() - shown.left(), shown.right() - activity.right()) << shown.width();
    EXPECT_EQ(shown.y(), 31);
    EXPECT_EQ(shown.height(), 13);
    EXPECT_GE(shown.width(), 136);
    EXPECT_FALSE(win.descriptionLabel->font().bold());
    EXPECT_LE(
        QFontMetrics(win.descriptionLabel->font()).horizontalAdvance(win.descriptionLabel->text()),
        win.descriptionLabel->width());
    EXPECT_TRUE(win.databaseLabel->font().bold());
    EXPECT_TRUE(win.versionLabel->font().bold());
    EXPECT_TRUE(win.descriptionLabel->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(win.progressBar->minimum(), 1);
    EXPECT_EQ(win.progressBar->value(), 1);
    EXPECT_EQ(win.automaticRunTimer->interval(), 100);
    EXPECT_FALSE(win.automaticRunTimer->isActive());
    EXPECT_EQ(nextTabStop(win.statementView), win.runButton);
    EXPECT_EQ(nextTabStop(win.runButton), win.closeButton);

    app::Captions want;
    app::applyLanguage(fx.state, want, qv::kBuildLanguage);
    EXPECT_EQ(win.windowTitle(), want.window);
    EXPECT_EQ(win.descriptionLabel->text(), want.descriptionLabel);
    EXPECT_EQ(win.runButton->text(), want.runButton);
    EXPECT_EQ(win.closeButton->text(), want.closeButton);
    EXPECT_EQ(win.databaseLabel->text(), "lblBanco");

    win.show();  // the start-up forces the outer size 337 x 315 and fills the labels
    EXPECT_EQ(win.size(), QSize(331, 290));
    EXPECT_EQ(win.minimumSize(), win.maximumSize());
    EXPECT_EQ(win.databaseLabel->text(), "/srv/demo/demo.fdb");
    EXPECT_EQ(win.versionLabel->text(), "5.17");
    EXPECT_EQ(win.progressBar->maximum(), 100);
    EXPECT_FALSE(win.automaticRunTimer->isActive());
    EXPECT_EQ(fx.connectCalls, 1);

    if (const QByteArray path = qgetenv("QV_SCREENSHOT"); !path.isEmpty()) {
        win.grab().save(QString::fromLocal8Bit(path));
    }
    win.close();
}

// Whatever the font, the text's width decides: odd and even extra widths alike.
TEST(WindowLayout, WideningKeepsTheCentre) {
    const QRect designed(96, 31, 136, 13);
    for (const int width : {0, 135, 136, 137, 138, 159, 160, 313}) {
        const QRect r = widenedAboutCentre(designed, width);
        EXPECT_GE(r.width(), std::max(width, designed.width())) << width;
        EXPECT_LE(r.width(), std::max(width + 1, designed.width())) << width;
        EXPECT_EQ(designed.left() - r.left(), r.right() - designed.right()) << width;
        EXPECT_EQ(r.top(), designed.top());
        EXPECT_EQ(r.height(), designed.height());
    }
}

TEST(LogViewer, NotepadGetsTheLogsPathInQuotes) {
    EXPECT_EQ(notepadCommandLine("C:/Base/LogExecucao_20240305140709042.txt"),
              "notepad \"C:\\Base\\LogExecucao_20240305140709042.txt\"");
    EXPECT_EQ(notepadCommandLine("C:\\Archivos de programa\\Actualiza\\LogExecucao_1.txt"),
              "notepad \"C:\\Archivos de programa\\Actualiza\\LogExecucao_1.txt\"");
}

TEST_F(WindowTest, GlyphsHoldANormalAndAGreyImage) {
    for (const QPixmap& strip : {lightningStrip(), doorStrip()}) {
        ASSERT_EQ(strip.size(), QSize(32, 16));
        const QImage img = strip.toImage();
        bool colour = false, greyOnly = true, drawn = false;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const QColor n = img.pixelColor(x, y), d = img.pixelColor(x + 16, y);
                if (n.alpha()) drawn = true;
                if (n.alpha() && n.red() != n.blue()) colour = true;
                if (d.alpha() && (d.red() != d.green() || d.green() != d.blue())) greyOnly = false;
                EXPECT_EQ(n.alpha() != 0, d.alpha() != 0);  // same shape
            }
        }
        EXPECT_TRUE(drawn);
        EXPECT_TRUE(colour);
        EXPECT_TRUE(greyOnly);
    }
}

TEST_F(WindowTest, AutomaticModeRunsOnceWithButtonsDisabledAndCloses) {
    TestWindow* w = nullptr;
    TestWindow win(fx.factory, services(w), {"/exe=AUTO"});
    w = &win;
    win.show();
    EXPECT_TRUE(win.automaticRunTimer->isActive());
    ASSERT_TRUE(waitFor([&] { return !win.isVisible(); }));
    EXPECT_EQ(fx.runs, 1);
    EXPECT_FALSE(buttonsEnabledDuringRun);
    EXPECT_TRUE(fx.state.commandList.isEmpty());  // the window's own state ran, not the fixture's
    EXPECT_TRUE(win.state().automatic);
    EXPECT_TRUE(win.messages.isEmpty() && win.errors.isEmpty());
}

TEST_F(WindowTest, ARunDisablesBothButtonsUntilItEndsHoweverItEnds) {
    struct Case {
        QStringList params;
        bool throws;
        bool staysOpen;
        bool buttonsEnabledAfter;
    };
    const Case cases[] = {
        {{}, false, true, true},
        {{}, true, true, true},
        // The error stays on screen; the user can only close the window.
        {{"/EXE=AUTO"}, true, true, false},
    };
    for (const Case& c : cases) {
        test::EngineFixture f;
        fx.runs = 0;
        TestWindow* w = nullptr;
        app::Services s = services(w);
        if (c.throws) {
            s.commandList = []() -> QStringList {
                throw std::runtime_error("List index out of bounds (5)");
            };
        }
        TestWindow win(fx.factory, s, c.params);
        w = &win;
        win.show();
        if (c.params.isEmpty()) win.runButton->click();
        waitFor([&] { return !win.automaticRunTimer->isActive() && !win.running(); });
        QApplication::processEvents();
        EXPECT_EQ(win.isVisible(), c.staysOpen);
        EXPECT_EQ(win.runButton->isEnabled(), c.buttonsEnabledAfter);
        EXPECT_EQ(win.closeButton->isEnabled(), c.buttonsEnabledAfter);
        EXPECT_EQ(win.errors,
                  c.throws ? QStringList{"List index out of bounds (5)"} : QStringList{});
        if (!c.throws) {
            EXPECT_FALSE(buttonsEnabledDuringRun);
        }
        win.close();
    }
}

// A signal has asked the run to stop: the window lets the run end, then closes; idle, it closes
// at once, also with a dialog open or an automatic run still to start.
TEST_F(WindowTest, InterruptionClosesAfterTheRunOrAtOnceWhenIdle) {
    enum class When { Idle, DuringRun, BeforeAutomaticRun, DialogAtStartUp };
    for (const When when :
         {When::Idle, When::DuringRun, When::BeforeAutomaticRun, When::DialogAtStartUp}) {
        SCOPED_TRACE(static_cast<int>(when));
        fx.runs = 0;
        MainWindow* w = nullptr;
        bool openDuringRun = false, dialogShown = false;
        app::Services s = fx.services();
        auto run = s.runScript;
        s.runScript = [&](db::DatabaseSession& session, const QStringList& lines,
                          const RunOptions& options, UserInterface& ui) {
            if (when != When::DuringRun) return run(session, lines, options, ui);
            onWindowThread(w, [&] {
                w->closeAfterInterruption();
                openDuringRun = w->isVisible();
                // Nobody waits for the end message any more.
                QTimer::singleShot(0, [&] {
                    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                    dialogShown = dialog != nullptr;
                    if (dialog) dialog->reject();
                });
            });
            ui.showMessage("SQL Finalizado. Veja Arquivo de LOG - " + options.logFileName);
            return run(session, lines, options, ui);
        };
        if (when == When::DialogAtStartUp) {
            // The real error box, dismissed by the interruption.
            s.connect = [](app::ApplicationState& f) {
                f.ui().showError("Erro tentando conectar com o Banco de Dados");
                return false;
            };
        }
        MainWindow win(fx.factory, s,
                       when == When::BeforeAutomaticRun ? QStringList{"/EXE=AUTO"} : QStringList{});
        w = &win;
        if (when == When::DialogAtStartUp)
            QTimer::singleShot(0, &win, [&] { win.closeAfterInterruption(); });
        win.show();
        if (when == When::Idle || when == When::BeforeAutomaticRun) win.closeAfterInterruption();
        if (when == When::DuringRun) win.runButton->click();
        EXPECT_TRUE(waitFor([&] { return !win.isVisible(); }));
        EXPECT_EQ(fx.runs, when == When::DuringRun ? 1 : 0);
        EXPECT_TRUE(openDuringRun || when != When::DuringRun);
        EXPECT_FALSE(dialogShown);
        waitFor([] { return false; }, 300);  // the automatic run's timer would have fired
        EXPECT_EQ(fx.runs, when == When::DuringRun ? 1 : 0);
    }
}

TEST_F(WindowTest, ConfirmationNoLeavesTheWindowReady) {
    TestWindow* w = nullptr;
    fx.versionIs("2.12");
    app::Services s = services(w);
    s.connect = [](app::ApplicationState& f) {
        f.session.connection.open();
        return true;
    };
    TestWindow declining(fx.factory, s, {});
    w = &declining;
    declining.show();
    ASSERT_TRUE(press(declining));
    EXPECT_EQ(declining.questions.size(), 1);
    EXPECT_TRUE(declining.lastRun().stoppedBy(app::PreparationStop::Declined));
    EXPECT_EQ(fx.runs, 0);
    EXPECT_TRUE(declining.runButton->isEnabled());
    declining.close();
}

TEST_F(WindowTest, ConnectionFailureShowsOneErrorAndRunsNothing) {
    fx.server().failOpen("Firebird", "I/O error during \"open\" operation for file \"x.fdb\"");
    app::Services s = fx.services();
    s.connect = app::connectAndReadVersion;
    TestWindow win(fx.factory, s, {});
    win.show();
    EXPECT_EQ(win.errors,
              QStringList{"Erro tentando conectar com o Banco de Dados\nI/O error during "
                          "\"open\" operation for file \"x.fdb\"\n\nTentativas de conexão:\n"
                          "1-4. Firebird: I/O error during \"open\" operation for file "
                          "\"x.fdb\""});
    EXPECT_EQ(win.databaseLabel->text(), "");
    EXPECT_EQ(win.versionLabel->text(), "");
    EXPECT_EQ(fx.runs, 0);

    ASSERT_TRUE(press(win));  // a press tries again, shows the failure again, runs nothing
    EXPECT_EQ(win.errors.size(), 2);
    EXPECT_TRUE(win.lastRun().stoppedBy(app::PreparationStop::NotConnected));
    EXPECT_EQ(fx.runs, 0);
    EXPECT_TRUE(win.runButton->isEnabled());
    win.close();
}

// Another run holds the database's lock: the error dialog names it and nothing runs; once it
// has let go, the next press runs.
TEST_F(WindowTest, ARunLockHeldElsewhereIsNamedInTheErrorDialog) {
    test::FirebirdDatabase database;
    database.exec({"CREATE TABLE GER_DBVERSAO (VERSAO VARCHAR(10), RELEASE_BANCO INTEGER)",
                   "INSERT INTO GER_DBVERSAO VALUES ('5.17', 0)",
                   "CREATE TABLE GER_SQL_EXECUTADO (GUID_SQL VARCHAR(36), SQL_EXECUTADO BLOB "
                   "SUB_TYPE TEXT, DTA_EXECUCAO TIMESTAMP)"});
    db::ConnectionSettings settings;
    settings.database = database.path();
    auto other = std::make_unique<db::DatabaseSession>(db::qtBackendFactory());
    ASSERT_FALSE(db::connectDatabase(*other, settings).failure);
    const db::LockHolder holder{
        "estacao-7", 4242, "quorvane-cli", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), {}};
    db::LockWait wait;
    wait.totalMs = 0;
    db::RunLockOutcome held = db::lockDatabaseForRun(*other, db::qtBackendFactory(), holder, wait);
    ASSERT_NE(held.lock, nullptr) << held.problem.toStdString();

    app::Services s = fx.services();
    s.connect = [&](app::ApplicationState& state) {
        state.settings.database = database.path();
        return app::connectAndReadVersion(state);
    };
    s.lockDatabase = app::lockDatabase;
    TestWindow win(db::qtBackendFactory(), s, {});
    win.show();
    ASSERT_TRUE(press(win));
    ASSERT_EQ(win.errors.size(), 1);
    EXPECT_TRUE(
        win.errors.first().contains("estacao-7, processo 4242 (quorvane-cli), desde "
                                    "05/03/2024 14:07:09."))
        << win.errors.first().toStdString();
    EXPECT_EQ(win.errors.first(),
              texts::runLockHeldMessage(win.state().texts, holder.host, holder.processId,
                                        holder.program, holder.since));
    EXPECT_TRUE(win.lastRun().stoppedBy(app::PreparationStop::LockHeld));
    EXPECT_EQ(fx.runs, 0);
    EXPECT_TRUE(win.runButton->isEnabled());

    held.lock.reset();
    ASSERT_TRUE(press(win));
    EXPECT_EQ(win.errors.size(), 1);
    EXPECT_EQ(win.messages, QStringList());
    EXPECT_EQ(fx.runs, 1);
    win.close();
}

// A database without a ledger: the lock needs none, so automatic mode runs the update and the
// window closes by itself, with no dialog on the way.
TEST_F(WindowTest, AutomaticModeOnADatabaseWithoutALedgerRunsAndCloses) {
    test::FirebirdDatabase database;
    database.exec({"CREATE TABLE GER_DBVERSAO (VERSAO VARCHAR(10), RELEASE_BANCO INTEGER)",
                   "INSERT INTO GER_DBVERSAO VALUES ('5.17', 0)"});
    app::Services s = fx.services();
    s.connect = [&](app::ApplicationState& state) {
        state.settings.database = database.path();
        return app::connectAndReadVersion(state);
    };
    s.lockDatabase = app::lockDatabase;
    TestWindow win(db::qtBackendFactory(), s, {"/exe=AUTO"});
    win.show();
    ASSERT_TRUE(waitFor([&] { return !win.isVisible(); }, 10000));
    EXPECT_EQ(fx.runs, 1);
    EXPECT_EQ(fx.optionsSeenByRunner.databaseVersion, "5.17");
    EXPECT_EQ(win.messages, QStringList());
    EXPECT_EQ(win.errors, QStringList());
}

namespace {

// Notes the thread that each confirmation is asked on, and the window's paint events.
class ObservedWindow : public TestWindow {
  public:
    using TestWindow::TestWindow;
    QList<QThread*> askedOn;
    std::atomic<int> paints{0};

    Answer confirm(const QString& t, DefaultButton b) override {
        askedOn << QThread::currentThread();
        return TestWindow::confirm(t, b);
    }

  protected:
    void paintEvent(QPaintEvent* e) override {
        ++paints;
        TestWindow::paintEvent(e);
    }
};

// The runner's environment with nothing that reaches beyond the scripted server.
RunEnvironment quietEnvironment(const QString& folder) {
    RunEnvironment env = RunEnvironment::system();
    env.executablePath = folder + "/quorvane";
    env.serverDate = [](db::DatabaseSession&) { return QDateTime(QDate(2024, 3, 5), QTime()); };
    env.translate = [](const QString& statement, const dialect::TranslationTarget&, Catalog&) {
        return dialect::TranslationResult{.text = statement};
    };
    return env;
}

// A real run of two statements whose second one holds the run until the test releases it.
struct HeldRunTest : WindowTest {
    QTemporaryDir work;  // the run's log is written in the working folder
    QString previousDir = QDir::currentPath();
    RunEnvironment env = quietEnvironment(work.path());
    std::atomic<bool> inStatement{false}, released{false};
    QThread* statementOn = nullptr;
    QThread* connectedOn = nullptr;  // the last connection's

    void SetUp() override {
        WindowTest::SetUp();
        QDir::setCurrent(work.path());
        fx.server().handler = [this](const QString& sql, const db::Params&, db::ResultSet&) {
            if (!sql.contains("T_LONGA")) return false;
            statementOn = QThread::currentThread();
            inStatement = true;
            QElapsedTimer held;  // a guard: run on the window's thread, nothing would release it
            held.start();
            while (!released && held.elapsed() < 5000) QThread::msleep(5);
            return true;
        };
    }
    void TearDown() override { QDir::setCurrent(previousDir); }

    app::Services services() {
        app::Services s = fx.services();
        s.connect = [this](app::ApplicationState& f) {
            connectedOn = QThread::currentThread();
            f.session.connection.open();
            return true;
        };
        s.runScript = [this](db::DatabaseSession& session, const QStringList& lines,
                             const RunOptions& options, UserInterface& ui) {
            return runScript(session, lines, options, env, ui);
        };
        s.commandList = [] {
            return QStringList{"INSERT INTO T VALUES (1);", "CREATE TABLE T_LONGA (A INTEGER);"};
        };
        return s;
    }
    bool connectionsClosed() const {
        return fx.factory->server().count(db::ScriptedEvent::Kind::Open) ==
               fx.factory->server().count(db::ScriptedEvent::Kind::Close);
    }
};

}  // namespace

// The preparation and the runner on a thread of their own: while a statement holds the run, the
// window's event loop goes on (its timers fire, it repaints, the progress and the statement
// reach it, a close is refused), and the preparation's confirmation is asked on the window's
// thread, its answer going back to the run. The run's thread opens the connection it uses and
// closes it before it ends.
TEST_F(HeldRunTest, TheWindowStaysResponsiveWhileAStatementHoldsTheRun) {
    fx.versionIs("2.12");
    ObservedWindow win(fx.factory, services(), {});
    win.answers.push_back(Answer::Yes);
    win.show();
    QThread* const gui = QThread::currentThread();
    EXPECT_EQ(connectedOn, gui);  // the start-up's connection, for the labels

    win.runButton->click();
    ASSERT_TRUE(waitFor([&] { return inStatement.load(); }));
    EXPECT_NE(statementOn, gui);
    EXPECT_EQ(connectedOn, statementOn);
    EXPECT_EQ(win.askedOn, QList<QThread*>{gui});
    EXPECT_EQ(win.questions, QStringList{texts::versionConfirmation212()});

    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        win.update();
    });
    ticker.start(10);
    const int paintsBefore = win.paints;
    EXPECT_TRUE(waitFor([&] {
        return ticks >= 5 && win.paints > paintsBefore && win.progressBar->value() == 50 &&
               win.statementView->toPlainText() == "CREATE TABLE T_LONGA (A INTEGER);";
    })) << ticks
        << " ticks, " << win.paints - paintsBefore << " paints, progress "
        << win.progressBar->value() << ", memo " << win.statementView->toPlainText().toStdString();
    EXPECT_FALSE(win.close());
    EXPECT_TRUE(win.isVisible());
    EXPECT_TRUE(win.running());
    EXPECT_FALSE(win.runButton->isEnabled());

    released = true;
    ASSERT_TRUE(waitFor([&] { return !win.running(); }));
    EXPECT_TRUE(win.lastRun().ranTo(RunOutcome::Completed));
    EXPECT_EQ(win.progressBar->value(), 100);
    EXPECT_EQ(win.messages.size(), 1);  // the end message, shown by the window
    EXPECT_FALSE(win.state().session.connection.connected());
    EXPECT_TRUE(connectionsClosed());
    EXPECT_TRUE(win.runButton->isEnabled());

    ASSERT_TRUE(press(win));  // the next press asks on the window's thread again
    EXPECT_EQ(win.askedOn, (QList<QThread*>{gui, gui}));
    EXPECT_TRUE(win.lastRun().stoppedBy(app::PreparationStop::Declined));
    win.close();
}

// A window destroyed while its run is under way lets the run end first, serving what the run
// asks of it meanwhile (its end message is answered without a dialog), and is then gone.
TEST_F(HeldRunTest, AWindowDestroyedDuringARunWaitsForTheRun) {
    auto win = std::make_unique<MainWindow>(fx.factory, services(), QStringList{});
    win->show();
    win->runButton->click();
    ASSERT_TRUE(waitFor([&] { return inStatement.load(); }));
    QTimer::singleShot(50, [&] { released = true; });  // fires while the window waits
    QElapsedTimer t;
    t.start();
    win.reset();
    EXPECT_LT(t.elapsed(), 4000);  // released by the timer, not by the statement's guard
    EXPECT_TRUE(connectionsClosed());
    EXPECT_EQ(QDir(work.path()).entryList({"LogExecucao_*.txt"}).size(), 1);  // ran to its end
}
