// quorvane-cli demo: a fresh Firebird database of the demo application at the version that
// the embedded update expects, with the settings files that point the program at it.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <exception>

#include "app/engine/InterfaceLanguage.h"
#include "app/engine/RunPreparation.h"
#include "app/engine/Services.h"
#include "app/engine/StartUp.h"
#include "cli/Command.h"
#include "cli/Options.h"
#include "cli/StandardStreams.h"
#include "cli/TerminalUi.h"
#include "core/BuildLanguage.h"
#include "core/CodePage.h"
#include "core/Error.h"
#include "core/UserInterface.h"
#include "core/texts/CommandLineTexts.h"
#include "core/texts/UserTexts.h"
#include "db/PasswordScrambling.h"
#include "db/QtBackend.h"
#include "db/SettingsFiles.h"
#include "db/firebird/CreateDatabase.h"
#include "script/Scripts.h"

namespace qv::cli {

namespace {

enum ExitCode { kCreated = 0, kFailed = 1, kUsage = 64, kFolderInUse = 73 };

const char* const kUsageText =
    "Usage: quorvane-cli demo [--dir DIR] [--force]\n"
    "\n"
    "Creates the demo application's database at version 5.17 with the embedded Firebird\n"
    "engine (no server): DIR/DEMO.FDB, brought to 5.17 by running the baseline script through\n"
    "the program's own runner, and DIR/conexao.dat and DIR/senhabd.dat that point the program\n"
    "at it. Then 'quorvane-cli run --dir DIR' applies the embedded 5.17 -> 5.18 update.\n"
    "\n"
    "  --dir DIR   folder of the demo (default: ./demo); created when missing\n"
    "  --force     use DIR even when it holds other files; a previous DEMO.FDB is replaced,\n"
    "              and so are conexao.dat and senhabd.dat when they are the demo's own\n"
    "              (pointing at DIR/DEMO.FDB); other settings files are never replaced\n"
    "\n"
    "Exit codes: 0 created, 1 the database could not be created or brought to 5.17,\n"
    "            64 wrong arguments, 73 DIR holds other files and --force was not given,\n"
    "            or DIR holds settings files that are not the demo's";

const QString kDatabaseFile = QStringLiteral("DEMO.FDB");
const QString kUser = QStringLiteral("SYSDBA");
const QString kPassword = QStringLiteral("masterkey");

struct Options {
    QString dir = QStringLiteral("demo");
    bool force = false;
};

void printError(const QString& text) {
    std::fflush(stdout);
    writeText(stderr, texts::commandLineTexts().commandMessage.arg(QStringLiteral("demo"), text));
}

bool parseOptions(const QStringList& args, Options& out) {
    QString error;
    for (qsizetype i = 0; i < args.size() && error.isEmpty(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--force")) {
            out.force = true;
        } else if (a == QLatin1String("--dir")) {
            if (const auto value = switchValue(args, i, error)) out.dir = *value;
        } else {
            error = texts::commandLineTexts().unexpectedArgument.arg(a);
        }
    }
    if (error.isEmpty()) return true;
    printError(QStringLiteral("%1\n\n%2").arg(error, kUsageText));
    return false;
}

// The database a conexao.dat names, read as the program reads it.
QString databaseNamedIn(const QString& settingsFile) {
    db::ConnectionSettings settings;
    for (const QString& line : db::readSettingsFileLines(settingsFile))
        db::applySettingsLine(settings, line);
    return settings.database;
}

bool sameFile(const QString& named, const QString& file) {
    const QFileInfo info(QDir::fromNativeSeparators(named));
    return QDir::cleanPath(info.absoluteFilePath()) == QDir::cleanPath(file) ||
           (info.exists() && info.canonicalFilePath() == QFileInfo(file).canonicalFilePath());
}

// Why a settings file in the demo's folder is someone else's; empty when it is missing or the
// demo's own: a conexao.dat that points at the demo's database, a senhabd.dat that holds the
// demo's password.
QString foreignSettingsReason(const QString& path, const QString& database) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return {};
    if (!info.isFile()) return texts::commandLineTexts().settingsNotAFile;
    try {
        if (info.fileName() == QLatin1String("senhabd.dat")) {
            const QStringList lines = db::readSettingsFileLines(path);
            if (db::descramblePassword(lines.value(0)) == kPassword) return {};
            return texts::commandLineTexts().settingsOtherPassword;
        }
        const QString named = databaseNamedIn(path);
        if (sameFile(named, database)) return {};
        return texts::commandLineTexts().settingsOtherDatabase.arg(named);
    } catch (const std::exception&) {
        return texts::commandLineTexts().settingsUnreadable;
    }
}

// With --force the demo replaces its own files only; anyone else's settings stop it. Returns
// kCreated when nothing stands in the way.
int checkSettingsAreTheDemos(const QDir& dir) {
    const QString database = dir.absoluteFilePath(kDatabaseFile);
    for (const char* name : {"conexao.dat", "senhabd.dat"}) {
        const QString path = dir.absoluteFilePath(QString::fromLatin1(name));
        const QString reason = foreignSettingsReason(path, database);
        if (reason.isEmpty()) continue;
        printError(texts::commandLineTexts().settingsNotTheDemos.arg(QDir::toNativeSeparators(path),
                                                                     reason));
        return kFolderInUse;
    }
    return kCreated;
}

// An existing folder with anything in it is someone's: it is used only when asked. Returns
// kCreated when the folder is ready.
int prepareFolder(const QDir& dir, bool force) {
    if (dir.exists() && !dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden) &&
        !force) {
        printError(texts::commandLineTexts().folderNotEmpty.arg(
            QDir::toNativeSeparators(dir.absolutePath())));
        return kFolderInUse;
    }
    if (const int settings = checkSettingsAreTheDemos(dir); settings != kCreated) return settings;
    if (!dir.mkpath(QStringLiteral("."))) {
        printError(texts::commandLineTexts().cannotCreate.arg(
            QDir::toNativeSeparators(dir.absolutePath())));
        return kFailed;
    }
    const QString database = dir.filePath(kDatabaseFile);
    if (QFile::exists(database) && !QFile::remove(database)) {
        printError(texts::commandLineTexts().cannotReplace.arg(QDir::toNativeSeparators(database)));
        return kFailed;
    }
    return kCreated;
}

// The settings files are read in the workstation's code page, so they are written in it.
bool writeSettingsFile(const QString& path, const QStringList& lines) {
    const QByteArray bytes =
        toCodePage(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    // Owner only: senhabd.dat holds a password, and conexao.dat says where it is used.
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, ownerOnly) ||
        !file.setPermissions(ownerOnly) || file.write(bytes) != bytes.size()) {
        printError(texts::commandLineTexts().cannotWrite.arg(QDir::toNativeSeparators(path)));
        return false;
    }
    return true;
}

bool writeSettings(const QDir& dir) {
    const QString folder = QDir::toNativeSeparators(dir.absolutePath());
    return writeSettingsFile(dir.filePath(QStringLiteral("conexao.dat")),
                             {QStringLiteral("BANCODADOS=INTERBASE"),
                              QStringLiteral("DATABASE=") +
                                  QDir::toNativeSeparators(dir.absoluteFilePath(kDatabaseFile)),
                              QStringLiteral("DIRATUALIZACAO=") + folder}) &&
           writeSettingsFile(dir.filePath(QStringLiteral("senhabd.dat")),
                             {db::scramblePassword(kPassword)});
}

struct NoWindow : app::StartupView {
    void resetProgress() override {}
    void forceOuterSize(int, int) override {}
    void showDatabase(const QString&, const QString&) override {}
    void armAutomaticTimer() override {}
};

// Runs the baseline script on the database of the settings in `dir`, as a run of the program
// does; a run that leaves failures in its log keeps the log for the user.
bool runBaseline(const QDir& dir) {
    TerminalUi ui(Answer::No);
    app::ApplicationState state(db::qtBackendFactory(), ui);
    app::Captions captions;
    app::applyLanguage(state, captions, qv::kBuildLanguage);
    app::Services services = app::defaultServices();
    services.commandList = [] { return baselineScriptLines(); };
    // A database made a moment ago, which nobody else knows of, and without its ledger yet.
    services.lockDatabase = [](app::ApplicationState&) { return db::RunLockOutcome{}; };
    app::StartSwitches switches;
    switches.startFolder = dir.absolutePath() + QLatin1Char('/');
    switches.modeText = QStringLiteral("AUTO");
    NoWindow view;
    if (!app::startUp(state, switches, view, services)) return false;
    const app::RunAttempt attempt = app::prepareAndRun(state, services);
    const RunResult& run = attempt.run;
    if (attempt.ranTo(RunOutcome::Completed)) {
        if (!run.logPath.isEmpty()) QFile::remove(run.logPath);
        return true;
    }
    printError(run.error.isEmpty()
                   ? texts::commandLineTexts().baselineLeftFailures.arg(
                         QDir::toNativeSeparators(QFileInfo(run.logPath).absoluteFilePath()))
                   : run.error);
    return false;
}

int demo(const QStringList& args) {
    Options options;
    if (!parseOptions(args, options)) return kUsage;
    const QDir dir(QDir(options.dir).absolutePath());
    if (const int folder = prepareFolder(dir, options.force); folder != kCreated) return folder;
    const QString database = dir.absoluteFilePath(kDatabaseFile);
    try {
        // The runner commits every statement: without forced writes the baseline takes a
        // fraction of the time, and a demo database can afford it.
        db::createFirebirdDatabase(database, kUser, kPassword, db::ForcedWrites::Off);
        if (!writeSettings(dir) || !runBaseline(dir)) return kFailed;
    } catch (const std::exception& e) {
        printError(userMessage(e, texts::userTexts(kBuildLanguage)));
        return kFailed;
    }
    writeText(stdout, QDir::toNativeSeparators(database) + QLatin1Char('\n'));
    return kCreated;
}

const RegisterCommand registration("demo",
                                   {"create the demo database at 5.17 with its settings files",
                                    kUsageText, demo});

}  // namespace

}  // namespace qv::cli
