// quorvane-cli run: the window's start-up and run, without a window, for
// servers and scheduled jobs.

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <exception>

#include "app/engine/InterfaceLanguage.h"
#include "app/engine/RunLockStep.h"
#include "app/engine/RunPreparation.h"
#include "app/engine/Services.h"
#include "cli/Command.h"
#include "cli/FolderStartUp.h"
#include "cli/Options.h"
#include "cli/ScriptFile.h"
#include "cli/StandardStreams.h"
#include "cli/TerminalUi.h"
#include "core/BuildLanguage.h"
#include "core/Error.h"
#include "core/texts/CommandLineTexts.h"
#include "db/QtBackend.h"
#include "runner/GuidCheck.h"
#include "runner/Ledger.h"
#include "runner/ScriptWarnings.h"

namespace qv::cli {

namespace {

// Exit codes of the run command. exitCodeFor maps preparation stops and run outcomes onto them. 64
// and 130 follow the shell conventions for a usage error and for SIGINT (128 + 2).
enum ExitCode {
    kCompleted = 0,
    kCompletedWithFailures = 1,
    kStoppedEarly = 2,
    kNoConnectionOrError = 3,
    kLockHeld = 4,
    kUsage = 64,
    kInterrupted = 130,
};

// The help text is registered with the command and repeated after any argument error. Its
// exit-code list is what exitCodeFor and runUpdate return.
const char* const kUsageText =
    "Usage: quorvane-cli run [--dir DIR] [--yes] [--script FILE] [--resume]\n"
    "\n"
    "Brings the database named by DIR's settings up to the embedded script's version, as the\n"
    "window does in automatic mode: reads DIR/conexao.dat (and the senhabd.dat it points to)\n"
    "and DIR/TesteMarvold.txt, connects, prepares the run and runs the script. No end message\n"
    "is shown; dialogs' texts go to standard error, with the progress when it is a terminal.\n"
    "The log is written as the window writes it, and its path is printed at the end. Before\n"
    "the first statement it warns on standard error of GUIDs the ledger cannot keep apart or\n"
    "hold (GUID_SQL narrower than the script's longest GUID) and of a TRY taken from inside a\n"
    "word ('SET COUNTRY = 1' runs as 'SET COUN = 1', its failure tolerated); the run goes on.\n"
    "One run at a time: a run takes the database's run lock before anything else and keeps it\n"
    "to its end; where the database offers none (DB2, an Oracle user who may not execute\n"
    "DBMS_LOCK) the run goes on without it and says so on standard error.\n"
    "\n"
    "  --dir DIR      folder of the settings files (default: the current folder)\n"
    "  --yes          answer Yes to every confirmation (default: No, which stops the run)\n"
    "  --script FILE  run this script (UTF-8) in place of the embedded one, to try a new\n"
    "                 update on a test database before building it into the program\n"
    "  --resume       continue an update that stopped half-way (killed, power cut): the\n"
    "                 version check also accepts the version the update sets first (its\n"
    "                 VERSAO_ATUALIZACAO= without 'T', then 'X', e.g. 5.18X), and every\n"
    "                 statement whose GUID is in GER_SQL_EXECUTADO is skipped; how many is\n"
    "                 printed before the log's path; 'quorvane-cli status' tells it beforehand\n"
    "\n"
    "Exit codes:\n"
    "  0  the run completed and the log holds only its header\n"
    "  1  the run completed with failures reported in the log, statements whose ledger rows\n"
    "     GER_SQL_EXECUTADO refused among them\n"
    "  2  the run stopped early: version mismatch, expired script, a confirmation answered No\n"
    "  3  no connection, or the run ended with an error (with --resume: also a ledger that\n"
    "     cannot be read, or whose GUID_SQL is narrower than the script's longest GUID)\n"
    "  4  another run holds the run lock (tried for about 3 seconds): it is named on standard\n"
    "     error and nothing ran\n"
    "  64 wrong arguments, a script file refused, or a settings file larger than 1 MiB\n"
    "  130 interrupted (SIGINT, SIGTERM, SIGHUP): the run stopped after the statement "
    "under way,\n"
    "     or at once while it waited for the run lock";

// An empty dir is passed unchanged to startUpInFolder. An empty script means the embedded script
// is run.
struct Options {
    QString dir;
    bool yes = false;
    QString script;
    bool resume = false;
};

// Parses the arguments; false after printing what is wrong.
bool parseOptions(const QStringList& args, Options& out) {
    // The loop ends at the first error, so only one problem is reported, even when several
    // arguments are wrong.
    QString error;
    for (qsizetype i = 0; i < args.size() && error.isEmpty(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--yes")) {
            out.yes = true;
        } else if (a == QLatin1String("--resume")) {
            out.resume = true;
        } else if (a == QLatin1String("--dir") || a == QLatin1String("--script")) {
            // switchValue either yields the switch's value or sets error, which ends the loop. A
            // repeated --dir or --script keeps the last value given.
            if (const auto value = switchValue(args, i, error))
                (a == QLatin1String("--dir") ? out.dir : out.script) = *value;
        } else {
            // Any other word, including a bare file name, is refused, because run takes no
            // positional argument.
            error = texts::commandLineTexts().unexpectedArgument.arg(a);
        }
    }
    if (error.isEmpty()) return true;
    // The message carries the command name, the one problem found, and the whole usage text.
    writeText(stderr, texts::commandLineTexts().commandUsageError.arg(
                          QStringLiteral("run"), error, QString::fromUtf8(kUsageText)));
    return false;
}

int exitCodeFor(const app::RunAttempt& attempt) {
    if (attempt.stoppedBy(app::PreparationStop::Declined)) return kStoppedEarly;
    if (attempt.stoppedBy(app::PreparationStop::LockHeld)) return kLockHeld;
    if (attempt.stoppedBy(app::PreparationStop::Interrupted)) return kInterrupted;
    if (attempt.stop) return kNoConnectionOrError;
    // Error leaves the switch to share the final return, as would any outcome not listed.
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

// Told when the run is about to start, for the system and the ledger it is connected to; the
// run goes on.
void warnAboutScript(app::ApplicationState& state, const QStringList& lines) {
    // The whole script is prepared a second time, only to collect warnings. It uses the connected
    // system's context and the width of the ledger's GUID_SQL column in the current session.
    const QList<PreparedStatement> statements =
        prepareScript(lines, app::preparationContextFor(state));
    for (const QString& warning : scriptWarnings(statements, ledgerGuidWidth(state.session)))
        writeText(stderr,
                  texts::commandLineTexts().commandWarning.arg(QStringLiteral("run"), warning));
}

// The run goes on without a lock: one line on standard error.
void warnWhenUnlocked(app::Services& services) {
    // The default lock step is captured by value as take, called first, and its outcome returned
    // unchanged. The wrapper only adds the warning line when no lock is available.
    services.lockDatabase = [take = services.lockDatabase](app::ApplicationState& state) {
        db::RunLockOutcome outcome = take(state);
        if (outcome.unavailable())
            writeText(stderr, texts::commandLineTexts().commandWarning.arg(
                                  QStringLiteral("run"), app::lockUnavailableText(state, outcome)));
        return outcome;
    };
}

int runUpdate(const Options& options, const QStringList& scriptLines) {
    // With --yes every confirmation is answered Yes. Otherwise the answer is No, which the usage
    // text says stops the run.
    TerminalUi ui(options.yes ? Answer::Yes : Answer::No);
    app::ApplicationState state(db::qtBackendFactory(), ui);
    app::Captions captions;
    // The texts shown through state follow the language the program was built with.
    app::applyLanguage(state, captions, qv::kBuildLanguage);
    state.resume = options.resume;

    app::Services services = app::defaultServices();
    // This replacement is installed before the wrapper below, so the warnings are taken from
    // whichever script, embedded or --script, is actually run.
    if (!options.script.isEmpty()) services.commandList = [scriptLines] { return scriptLines; };
    // The wrapper holds state by reference. That is valid only while this function's state lives,
    // which holds because services is local to this call. The warnings are printed when the run
    // asks for the script, so the session's system and ledger are known by then.
    services.commandList = [&state, scriptOf = services.commandList] {
        const QStringList lines = scriptOf();
        warnAboutScript(state, lines);
        return lines;
    };
    warnWhenUnlocked(services);

    app::RunAttempt attempt;
    try {
        // The start-up has shown a failed connection already; trying again would
        // repeat it.
        if (!startUpInFolder(state, options.dir, services, "run")) return kNoConnectionOrError;
        // prepareAndRun returns its stops and outcomes in attempt rather than throwing for them.
        // Only exceptions reach the catch below.
        attempt = app::prepareAndRun(state, services);
    } catch (const std::exception& e) {
        // A refused settings file, such as one over 1 MiB according to the usage text, counts as a
        // usage error (64). Every other exception gives 3.
        ui.showError(userMessage(e, state.texts));
        return isRefusedSettingsFile(e) ? kUsage : kNoConnectionOrError;
    }
    // Only an Error outcome shows its message here. Other outcomes are reported through the log
    // and the exit code.
    if (attempt.ranTo(RunOutcome::Error)) ui.showError(attempt.run.error);
    // The terminal's progress line is closed before anything is written to standard output.
    ui.endProgressLine();
    // The skip count is printed only with --resume, only when preparation did not stop, and only
    // when the run got past the version check. A StoppedEarly run prints no count.
    if (options.resume && !attempt.stop && attempt.run.outcome != RunOutcome::StoppedEarly)
        writeText(stdout, texts::commandLineTexts().statementsSkipped.arg(attempt.run.skipped));
    // The log path is made absolute, in native separators, and is the last line written to
    // standard output.
    if (!attempt.run.logPath.isEmpty())
        writeText(stdout,
                  QDir::toNativeSeparators(QFileInfo(attempt.run.logPath).absoluteFilePath()) +
                      QLatin1Char('\n'));
    return exitCodeFor(attempt);
}

// The --script file is read before anything connects, so a refused file gives 64 without touching
// the database.
int run(const QStringList& args) {
    Options options;
    if (!parseOptions(args, options)) return kUsage;
    QStringList scriptLines;
    if (!options.script.isEmpty()) {
        // An empty result means the file was refused. The run then ends with 64.
        const auto lines = readScriptFor("run", options.script);
        if (!lines) return kUsage;
        scriptLines = *lines;
    }
    return runUpdate(options, scriptLines);
}

// Registers "run" during static initialisation, with its summary, its usage text and its entry
// point.
const RegisterCommand registration("run", {"run the update on the database of a settings folder",
                                           kUsageText, run});

}  // namespace

}  // namespace qv::cli
