#pragma once
// The project's one exception: a code naming what went wrong and the arguments its text needs.
// The text itself lives in the catalogue (core/texts) and is made only when a user is told.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <exception>

namespace qv {

namespace texts {
struct UserTexts;
}

// The arguments each code takes are listed beside it, in order.
enum class ErrorCode {
    // The database system's or the operating system's own message, kept as it was said.
    SystemMessage,   // the message
    ConnectionLost,  // the system's message, or how the loss was found

    // Values read from the script.
    NotAnInteger,           // the text
    NotADate,               // the text
    UnterminatedStatement,  // the statement's first line
    RoutineNotAvailable,    // the routine's name

    // The run log and the ledger.
    LogNotWritten,      // the file, the system's reason
    LogExists,          // the file: every free name is taken
    LogNotOpen,         // the file
    LogNotShown,        // the log could not be opened for the user
    LedgerUnreadable,   // the reason
    LedgerTooNarrow,    // GUID_SQL's width, the longest GUID's, its line
    VersionUnreadable,  // GER_DBVERSAO gave no version
    SodiumUnavailable,

    // An error that ended a run, told with what the run knows of it (runner/RunErrors).
    RunValueNotAnInteger,  // the text, the statement's first line
    RunValueNotADate,      // the text, the statement's first line
    RunLogNotWritten,      // the log error's message
    RunConnectionLost,     // the system's message

    // The settings files.
    SettingsFileIsFolder,         // the file
    SettingsFileNotRegular,       // the file
    SettingsFileTooLarge,         // the file
    SettingsFileUnreadable,       // the file, the system's reason
    SettingsFileNamesNoDatabase,  // the file
    SettingsFileIsUtf16,          // the file, which names no database either
    SettingsFileHasNulBytes,      // the file, which names no database either
    PasswordTooLong,              // its length, the longest allowed
    PasswordCharacters,

    // The database layer's own words, where a driver would have spoken.
    NoDriverConfigured,
    DriverNotAvailable,    // the driver's name
    NoDriverFor,           // the driver's name, when a probe asks for it
    QtDriverNotInstalled,  // the Qt driver's name
    FirebirdDriverNotInstalled,
    ConnectionClosed,
    NoActiveTransaction,
    DataSetWithoutConnection,
    ProcedureWithoutConnection,
    DataSetClosed,
    FieldNotFound,           // the field's name
    FieldIndexOutOfRange,    // the index
    FieldNotAnInteger,       // the value
    FieldNotAFloat,          // the value
    ParameterCountMismatch,  // the statement's parameters, the named ones
    ParameterWithoutValue,   // the parameter's name
    ParameterTooLong,        // its bytes
    AppLockRefused,          // sp_getapplock's answer
    NoDb2RunLock,            // the last code: tests walk them all up to it
};

class Error : public std::exception {
  public:
    explicit Error(ErrorCode code, QStringList args = {});
    ErrorCode code() const { return code_; }
    const QStringList& args() const { return args_; }
    QString arg(qsizetype index) const { return args_.value(index); }
    // The fall-back texts' rendering, for logs of the tests and the debugger.
    const char* what() const noexcept override { return utf8_.constData(); }

  private:
    ErrorCode code_;
    QStringList args_;
    QByteArray utf8_;
};

// The database system's own message.
inline Error systemError(const QString& message) {
    return Error(ErrorCode::SystemMessage, {message});
}

// Whether `error` is an Error of `code`.
bool hasCode(const std::exception& error, ErrorCode code);

// The text a user sees for any exception, in the language of `texts`: an Error's text from the
// catalogue, otherwise what() read as UTF-8 (never as the local 8-bit code page).
QString userMessage(const std::exception& error, const texts::UserTexts& texts);

}  // namespace qv
