/*
 * Builds the single English catalogue of quorvane-cli's words and hands it out by reference to
 * every command. Placeholders follow the order the header gives for each field. The two answer
 * lines are the exception: they are Portuguese, matching the window's Sim and Não buttons.
 */
#include "core/texts/CommandLineTexts.h"

namespace qv::texts {

// The first call builds the catalogue. C++ runs that initialisation once, even when several
// threads call at the same time. Every later call returns the same object, so callers may keep the
// reference.
const CommandLineTexts& commandLineTexts() {
    // Designated initialisers must name the fields in the order the struct declares them, or the
    // build fails. A field left out here would be an empty QString, so a new field in the header
    // needs its text added here in the same place. Texts ending in "\n" are whole output lines;
    // the others carry no line break of their own.
    static const CommandLineTexts texts{
        .commandMessage = QStringLiteral("quorvane-cli %1: %2\n"),
        .commandWarning = QStringLiteral("quorvane-cli %1: warning: %2\n"),
        .commandUsageError = QStringLiteral("quorvane-cli %1: %2\n\n%3\n"),
        .unknownCommand = QStringLiteral("quorvane-cli: unknown command '%1'\n\n"),
        .unexpectedArgument = QStringLiteral("unexpected argument '%1'"),
        .switchNeedsValue = QStringLiteral(" needs a value"),
        .settingsFileMissing =
            QStringLiteral("quorvane-cli %1: %2 not found; connecting with the defaults\n"),
        .shownError = QStringLiteral("error: "),
        .answeredYes = QStringLiteral("-> Sim (--yes)"),
        .answeredNo = QStringLiteral("-> Não"),

        .scriptTooLarge = QStringLiteral("%1 is larger than 512 MiB; no update script is"),
        .scriptNotRegular = QStringLiteral("%1 is not a regular file"),
        .scriptUnreadable = QStringLiteral("cannot read %1: %2"),
        .scriptIsUtf16 = QStringLiteral(
            "%1 is UTF-16 text (%2), as Windows Notepad saves \"Unicode\"; save the script as "
            "UTF-8"),
        .littleEndian = QStringLiteral("little-endian"),
        .bigEndian = QStringLiteral("big-endian"),
        .scriptHasNul = QStringLiteral(
            "%1: line %2 holds a NUL byte; a script is text, and everything after it would be "
            "left out"),
        .scriptNotUtf8 = QStringLiteral("%1: line %2 is not UTF-8 text; save the script as UTF-8"),

        .statementsSkipped = QStringLiteral("skipped %1 statements already in the ledger\n"),

        .unknownSystem = QStringLiteral("unknown database system '%1'"),
        .notAVersion = QStringLiteral("'%1' is not a version number"),
        .systemRequired = QStringLiteral("--dbms is required"),
        .atLine = QStringLiteral("line %1: %2"),
        .translateWarning = QStringLiteral("warning: "),

        .scrambleTakesNoArguments =
            QStringLiteral("takes no arguments; the password comes on standard input"),

        .listNeedsCount = QStringLiteral("--list needs a number of statements, not '%1'"),
        .scriptUnterminated = QStringLiteral(
            "the script's last statement has no terminator; a run stops with an error there"),

        .settingsNotAFile = QStringLiteral("is not a file"),
        .settingsOtherPassword = QStringLiteral("holds another password"),
        .settingsOtherDatabase = QStringLiteral("points at another database (%1)"),
        .settingsUnreadable = QStringLiteral("cannot be read"),
        .settingsNotTheDemos = QStringLiteral(
            "%1 %2: it is not the demo's, and --force replaces only the demo's own files; move "
            "it away or choose another folder"),
        .folderNotEmpty = QStringLiteral("%1 is not empty; --force uses it all the same"),
        .cannotCreate = QStringLiteral("cannot create %1"),
        .cannotReplace = QStringLiteral("cannot replace %1"),
        .cannotWrite = QStringLiteral("cannot write %1"),
        .baselineLeftFailures = QStringLiteral("the baseline script left failures in %1"),
    };
    // The object is a function-local static, so the reference stays valid until the program exits.
    return texts;
}

}  // namespace qv::texts
