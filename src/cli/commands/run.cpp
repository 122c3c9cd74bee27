// quorvane-cli run: the window's start-up and run, without a window, for
// servers and scheduled jobs.

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <exception>

#include "app/engine/InterfaceLanguage.h"
#include "app/engine/RunPreparation.h"
#include "app/engine/Services.h"
#include "app/engine/StartUp.h"
#include "cli/Command.h"
#include "cli/Options.h"
#include "cli/ScriptFile.h"
#include "cli/TerminalUi.h"
#include "core/BuildLanguage.h"
#include "core/Error.h"
#include "db/QtBackend.h"
#include "runner/GuidCheck.h"

namespace qv::cli {

namespace {

enum ExitCode {
    kCompleted = 0,
    kCompletedWithFailures = 1,
    kStoppedEarly = 2,
    kNoConnectionOrError = 3,
    kUsage = 64,
    kInterrupted = 130,
};

const char* const kUsageText =
    "Usage: quorvane-cli run [--dir DIR] [--yes] [--script FILE]\n"
    "\n"
    "Brings the database named by DIR's settings up to the embedded script's "
    "version, as the\n"
    "window does in automatic mode: reads DIR/conexao.dat (and the senhabd.dat "
    "it points to)\n"
    "and DIR/TesteMarvold.txt, connects, prepares the run and runs the script. "
    "No end message\n"
    "is shown; dialogs' texts go to standard error, with the progress when it "
    "is a terminal.\n"
    "The log is written as the window writes it, and its path is printed at "
    "the end.\n"
    "\n"
    "  --dir DIR      folder of the settings files (default: the current "
    "folder)\n"
    "  --yes          answer Yes to every confirmation (default: No, which "
    "stops the run)\n"
    "  --script FILE  run this script (UTF-8) in place of the embedded one, to "
    "try a new\n"
    "                 update on a test database before building it into the "
    "program\n"
    "\n"
    "Exit codes:\n"
    "  0  the run completed and the log holds only its header\n"
    "  1  the run completed with failures reported in the log\n"
    "  2  the run stopped early: version mismatch, expired script, a "
    "confirmation answered No\n"
    "  3  no connection, or the run ended with an error\n"
    "  64 wrong arguments or an unreadable script file\n"
    "  130 interrupted (SIGINT, SIGTERM, SIGHUP): the run stopped after the statement "
    "under way";

struct Options {
    QString dir;
    bool yes = false;
    QString script;
};

// Parses the arguments; false after printing what is wrong.
bool parseOptions(const QStringList& args, Options& out) {
    QString error;
    for (qsizetype i = 0; i < args.size() && error.isEmpty(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--yes")) {
            out.yes = true;
        } else if (a == QLatin1String("--dir") || a == QLatin1String("--script")) {
            if (const auto value = switchValue(args, i, error))
                (a == QLatin1String("--dir") ? out.dir : out.script) = *value;
        } else {
            error = QStringLiteral("unexpected argument '%1'").arg(a);
        }
    }
    if (error.isEmpty()) return true;
    std::fprintf(stderr, "quorvane-cli run: %s\n\n%s\n", error.toLocal8Bit().constData(),
                 kUsageText);
    return false;
}

// The script file's lines, cut as the command list is cut.
bool readScript(const QString& path, QStringList& lines) {
    const ScriptFile script = readScriptFile(path);
    if (script.problem != ScriptFile::Problem::None) {
        std::fprintf(stderr, "quorvane-cli run: %s\n", script.message.toLocal8Bit().constData());
        return false;
    }
    lines = script.lines;
    return true;
}

// The command line has no window: only the automatic run matters.
struct NoWindow : app::StartupView {
    void resetProgress() override {}
    void forceOuterSize(int, int) override {}
    void showDatabase(const QString&, const QString&) override {}
    void armAutomaticTimer() override {}
};

int exitCodeFor(const app::RunAttempt& attempt) {
    if (attempt.stoppedBy(app::PreparationStop::Declined)) return kStoppedEarly;
    if (attempt.stop) return kNoConnectionOrError;
    switch (attempt.run.outcome) {
        case RunOutcome::Completed:
            return kCompleted;
        case RunOutcome::CompletedWithFailures:
            return kCompletedWithFailures;
        case RunOutcome::StoppedEarly:
            return kStoppedEarly;
        case RunOutcome::Interrupted:
            return kInterrupted;
        case RunOutcome::Error:
            break;
    }
    return kNoConnectionOrError;
}

// The window says nothing of a missing conexao.dat; unattended, the log of a scheduled job is
// all the user has, so name the file the defaults stand in for.
void noteMissingSettings(const QString& startFolder) {
    const QString settings = startFolder + QString::fromUtf16(app::kSettingsFileName);
    if (QFileInfo::exists(settings)) return;  // anything else of that name: the reader tells
    std::fprintf(
        stderr, "quorvane-cli run: %s not found; connecting with the defaults\n",
        QDir::toNativeSeparators(QFileInfo(settings).absoluteFilePath()).toLocal8Bit().constData());
}

// Told when the run is about to start, for the system it is connected to; the run goes on.
void warnAboutGuids(const app::ApplicationState& state, const QStringList& lines) {
    PreparationContext ctx;
    ctx.kind = state.session.kind;
    ctx.oracleVersion = state.oracleVersion;
    ctx.reportToleratedFailures = state.reportToleratedFailures;
    for (const GuidWarning& warning : unrecordableGuids(prepareScript(lines, ctx)))
        std::fprintf(stderr, "quorvane-cli run: warning: %s\n",
                     guidWarningText(warning).toLocal8Bit().constData());
}

int runUpdate(const Options& options, const QStringList& scriptLines) {
    TerminalUi ui(options.yes ? Answer::Yes : Answer::No);
    app::ApplicationState state(db::qtBackendFactory(), ui);
    app::Captions captions;
    app::applyLanguage(state, captions, qv::kBuildLanguage);

    app::Services services = app::defaultServices();
    if (!options.script.isEmpty()) services.commandList = [scriptLines] { return scriptLines; };
    services.commandList = [&state, scriptOf = services.commandList] {
        const QStringList lines = scriptOf();
        warnAboutGuids(state, lines);
        return lines;
    };

    app::StartSwitches switches;
    if (!options.dir.isEmpty()) switches.startFolder = options.dir + QLatin1Char('/');
    switches.modeText = QStringLiteral("AUTO");

    noteMissingSettings(switches.startFolder);
    app::RunAttempt attempt;
    try {
        NoWindow view;
        // The start-up has shown a failed connection already; trying again would
        // repeat it.
        if (!app::startUp(state, switches, view, services)) return kNoConnectionOrError;
        attempt = app::prepareAndRun(state, services);
    } catch (const std::exception& e) {
        ui.showError(userMessage(e));
        return kNoConnectionOrError;
    }
    if (attempt.ranTo(RunOutcome::Error)) ui.showError(attempt.run.error);
    ui.endProgressLine();
    if (!attempt.run.logPath.isEmpty())
        std::printf("%s\n",
                    QDir::toNativeSeparators(QFileInfo(attempt.run.logPath).absoluteFilePath())
                        .toLocal8Bit()
                        .constData());
    return exitCodeFor(attempt);
}

int run(const QStringList& args) {
    Options options;
    if (!parseOptions(args, options)) return kUsage;
    QStringList scriptLines;
    if (!options.script.isEmpty() && !readScript(options.script, scriptLines)) return kUsage;
    return runUpdate(options, scriptLines);
}

const RegisterCommand registration("run", {"run the update on the database of a settings folder",
                                           kUsageText, run});

}  // namespace

}  // namespace qv::cli
