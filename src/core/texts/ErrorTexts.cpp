/*
 * Turns an Error into the text shown to the user: its code chooses a message, and its arguments
 * fill that message's placeholders. Messages that have a translation come from the UserTexts
 * catalogue passed in, often through the message builders that go with it. The rest are English
 * literals. Most codes are filled through fillArguments, so percent signs inside an argument are
 * never replaced.
 */
#include "core/texts/ErrorTexts.h"

namespace qv::texts {

namespace {

// Builds two lines: the decoding failure with its reason, then the missing-database message for
// the same file. In English that gives "Cannot decode the file "a.ini": it is UTF-16; save it as
// ANSI text." followed by "The file "a.ini" names no database (DATABASE=)."
QString undecodableSettingsFile(const UserTexts& texts, const QString& file, const QString& why) {
    return texts.settingsFileUndecodable.arg(file, why) + QLatin1Char('\n') +
           texts.settingsFileNamesNoDatabase.arg(file);
}

}  // namespace

QString fillArguments(const QString& format, const QStringList& args) {
    QString out;
    // Only one digit is read after '%', so "%10" gives the first argument followed by "0". A '%'
    // not followed by an in-range digit is copied as it is.
    for (qsizetype i = 0; i < format.size(); ++i) {
        // digitValue is -1 for a non-digit, and -1 also stands in when '%' is the last character,
        // so neither case can match.
        const int n = i + 1 < format.size() ? format.at(i + 1).digitValue() : -1;
        // Numbers past the end of the list stay literal: with one argument, "%2" is kept as
        // written.
        if (format.at(i) == QLatin1Char('%') && n >= 1 && n <= args.size()) {
            out += args.at(n - 1);
            // Skips the digit just used. The argument is appended but never rescanned, so args
            // ["x%2", "y"] on "%1 %2" give "x%2 y".
            ++i;
        } else {
            out += format.at(i);
        }
    }
    return out;
}

// Each code has its own case. Codes whose arguments are numbers pass them through toInt to the
// catalogue's message builders.
QString errorText(const Error& error, const UserTexts& texts) {
    // The whole argument list, for the cases that fill every placeholder in one pass.
    const QStringList& a = error.args();
    switch (error.code()) {
        case ErrorCode::SystemMessage:
        case ErrorCode::ConnectionLost:
            // These codes carry a finished text from the system or the driver in their first
            // argument, and nothing is added to it.
            return error.arg(0);
        case ErrorCode::UnterminatedStatement:
            return missingTerminatorMessage(texts, error.arg(0).toInt());
        case ErrorCode::RoutineNotAvailable:
            return routineNotAvailableMessage(texts, error.arg(0));
        case ErrorCode::LogNotShown:
            return texts.cannotOpenLog;
        case ErrorCode::LedgerUnreadable:
            // The reason from the first argument follows the catalogue's lead-in, which ends with
            // a colon and a space; the log-writing and connection-lost cases below work the same
            // way.
            return texts.ledgerUnreadable + error.arg(0);
        case ErrorCode::LedgerTooNarrow:
            return ledgerTooNarrowMessage(texts, error.arg(0).toInt(), error.arg(1).toInt(),
                                          error.arg(2).toInt());
        case ErrorCode::RunValueNotAnInteger:
            return notAnIntegerMessage(texts, error.arg(0), error.arg(1).toInt());
        case ErrorCode::RunValueNotADate:
            return notADateMessage(texts, error.arg(0), error.arg(1).toInt());
        case ErrorCode::RunLogNotWritten:
            return texts.cannotWriteLog + error.arg(0);
        case ErrorCode::RunConnectionLost:
            return texts.connectionLost + error.arg(0);
        case ErrorCode::SettingsFileIsFolder:
            return texts.settingsFileIsFolder.arg(error.arg(0));
        case ErrorCode::SettingsFileNotRegular:
            return texts.settingsFileNotRegular.arg(error.arg(0));
        case ErrorCode::SettingsFileTooLarge:
            return texts.settingsFileTooLarge.arg(error.arg(0));
        case ErrorCode::SettingsFileUnreadable:
            // Uses fillArguments rather than QString::arg, so a system reason holding "%1" stays
            // unchanged. The file is the first argument and the reason the second.
            return fillArguments(texts.settingsFileUnreadable, a);
        case ErrorCode::SettingsFileNamesNoDatabase:
            return texts.settingsFileNamesNoDatabase.arg(error.arg(0));
        case ErrorCode::SettingsFileIsUtf16:
            return undecodableSettingsFile(texts, error.arg(0), texts.settingsFileIsUtf16);
        case ErrorCode::SettingsFileHasNulBytes:
            return undecodableSettingsFile(texts, error.arg(0), texts.settingsFileHasNulBytes);
        // The program's own words below: English in every interface language, as the drivers'
        // messages beside them are.
        case ErrorCode::NotAnInteger:
            return fillArguments(QStringLiteral("'%1' is not a valid integer value"), a);
        case ErrorCode::NotADate:
            return fillArguments(QStringLiteral("'%1' is not a valid date"), a);
        case ErrorCode::LogNotWritten:
            return fillArguments(QStringLiteral("%1: %2"), a);
        case ErrorCode::LogExists:
            return fillArguments(QStringLiteral("%1: the file exists already"), a);
        case ErrorCode::LogNotOpen:
            return fillArguments(QStringLiteral("%1: the log is not open"), a);
        case ErrorCode::VersionUnreadable:
            return fillArguments(QStringLiteral("the version could not be read from GER_DBVERSAO"),
                                 a);
        case ErrorCode::SodiumUnavailable:
            return fillArguments(QStringLiteral("libsodium could not be initialised"), a);
        case ErrorCode::PasswordTooLong:
            return fillArguments(
                QStringLiteral("The password has %1 characters; at most %2 are allowed"), a);
        case ErrorCode::PasswordCharacters:
            // This text has no placeholder, so any arguments the error carries are not shown.
            return fillArguments(QStringLiteral("The password may hold only the characters from 33 "
                                                "(!) to 126 (~), without blanks"),
                                 a);
        case ErrorCode::NoDriverConfigured:
            return fillArguments(QStringLiteral("no database driver is configured"), a);
        case ErrorCode::DriverNotAvailable:
            return fillArguments(QStringLiteral("driver %1 is not available"), a);
        case ErrorCode::NoDriverFor:
            return fillArguments(QStringLiteral("no driver for %1"), a);
        case ErrorCode::QtDriverNotInstalled:
            return fillArguments(QStringLiteral("The Qt SQL driver %1 is not installed"), a);
        case ErrorCode::FirebirdDriverNotInstalled:
            return fillArguments(
                QStringLiteral("The Qt SQL driver QIBASE (Firebird) is not installed"), a);
        case ErrorCode::ConnectionClosed:
            return fillArguments(QStringLiteral("Connection is closed"), a);
        case ErrorCode::NoActiveTransaction:
            return fillArguments(QStringLiteral("No transaction is active"), a);
        case ErrorCode::DataSetWithoutConnection:
            return fillArguments(QStringLiteral("data set has no connection"), a);
        case ErrorCode::ProcedureWithoutConnection:
            return fillArguments(QStringLiteral("stored procedure has no connection"), a);
        case ErrorCode::DataSetClosed:
            return fillArguments(
                QStringLiteral("Cannot perform this operation on a closed dataset"), a);
        case ErrorCode::FieldNotFound:
            return fillArguments(QStringLiteral("Field '%1' not found"), a);
        case ErrorCode::FieldIndexOutOfRange:
            return fillArguments(QStringLiteral("Field index %1 out of range"), a);
        case ErrorCode::FieldNotAnInteger:
            return fillArguments(QStringLiteral("'%1' is not a valid integer value"), a);
        case ErrorCode::FieldNotAFloat:
            return fillArguments(QStringLiteral("'%1' is not a valid floating point value"), a);
        case ErrorCode::ParameterCountMismatch:
            return fillArguments(QStringLiteral("The statement has %1 parameters, %2 were named"),
                                 a);
        case ErrorCode::ParameterWithoutValue:
            return fillArguments(QStringLiteral("No value for parameter '%1'"), a);
        case ErrorCode::ParameterTooLong:
            return fillArguments(QStringLiteral("Parameter value too long (%1 bytes)"), a);
        case ErrorCode::AppLockRefused:
            return fillArguments(QStringLiteral("sp_getapplock returned %1"), a);
        case ErrorCode::NoDb2RunLock:
            return fillArguments(QStringLiteral("no run lock on DB2"), a);
    }
    // Reached only for a code value that no case names; the result is then an empty text.
    return {};
}

}  // namespace qv::texts
