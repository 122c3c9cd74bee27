#include "core/texts/Languages.h"

namespace qv::texts {

// A language without texts of its own: the window's messages and the log's labels are empty on
// purpose, as the program has always left them; the captions stay the layout's (the Portuguese
// ones), and the runner's own texts keep their Portuguese or English fall-backs.
const UserTexts& fallbackTexts() {
    const UserTexts& layout = portugueseTexts();
    static const UserTexts texts{
        .updatingDatabase = layout.updatingDatabase,
        .runButton = layout.runButton,
        .closeButton = layout.closeButton,
        .windowTitle = layout.windowTitle,

        .wrongDatabaseVersion = QString(),  // empty on purpose
        .testVersionQuestion = QString(),   // empty on purpose
        .scriptExpired = QString(),         // empty on purpose
        .cannotOpenLog = QString(),         // empty on purpose
        .runFinished = QString(),           // empty on purpose

        .databaseLabel = QString(),   // empty on purpose
        .dateLabel = QString(),       // empty on purpose
        .statementLabel = QString(),  // empty on purpose
        .errorLabel = QString(),      // empty on purpose

        .routineNotAvailable = layout.routineNotAvailable,
        .notAnInteger = layout.notAnInteger,
        .notADate = layout.notADate,
        .atStatementLine = layout.atStatementLine,
        .cannotWriteLog = layout.cannotWriteLog,
        .limitRolledBack = layout.limitRolledBack,
        .runInterrupted = layout.runInterrupted,
        .missingTerminator =
            QStringLiteral("The statement that begins at line %1 has no terminating ';'."),
        .ledgerUnreadable = layout.ledgerUnreadable,
        .statementsNotRecorded = layout.statementsNotRecorded,
        .ledgerTooNarrow = layout.ledgerTooNarrow,
        .connectionLost = layout.connectionLost,
        .runLockHeld = layout.runLockHeld,
        .runLockHeldUnnamed = layout.runLockHeldUnnamed,
        .runLockUnavailable = layout.runLockUnavailable,
        .runLockNotOffered = layout.runLockNotOffered,

        .connectionFailed = QString(),  // empty on purpose
        .connectionAttempts = QStringLiteral("Connection attempts:"),
        .settingsFileIsFolder = QStringLiteral("\"%1\" is a folder, not a file."),
        .settingsFileUnreadable = QStringLiteral("Cannot read the file \"%1\": %2"),
        .settingsFileUndecodable = QStringLiteral("Cannot decode the file \"%1\": %2."),
        .settingsFileIsUtf16 = QStringLiteral("it is UTF-16; save it as ANSI text"),
        .settingsFileHasNulBytes = QStringLiteral("it holds NUL bytes, it is not a text file"),
        .settingsFileNamesNoDatabase =
            QStringLiteral("The file \"%1\" names no database (DATABASE=)."),
        .settingsFileTooLarge =
            QStringLiteral("The file \"%1\" is larger than 1 MiB; it is no settings file."),
        .settingsFileNotRegular =
            QStringLiteral("\"%1\" is not a regular file; it is no settings file."),
    };
    return texts;
}

}  // namespace qv::texts
