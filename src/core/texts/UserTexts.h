#pragma once
// The one catalogue of user-visible texts, one set per interface language (Portuguese.cpp,
// Spanish.cpp). A language without texts of its own leaves the window's messages empty and keeps
// the runner's fall-backs, as the program always has.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "core/Language.h"

namespace qv::texts {

struct UserTexts {
    // The window's captions.
    QString updatingDatabase;  // the activity line
    QString runButton;
    QString closeButton;
    QString windowTitle;

    // The run's dialogs. "%s" marks an argument (formatMessage).
    QString wrongDatabaseVersion;  // two %s: the database's version, the script's
    QString testVersionQuestion;
    QString scriptExpired;  // one %s: the validity date
    QString cannotOpenLog;
    QString runFinished;  // followed by the log file's name (runFinishedMessage)

    // Labels of the run log's lines.
    QString databaseLabel;
    QString dateLabel;
    QString statementLabel;
    QString errorLabel;

    // The runner's own texts. "%1" marks an argument (the functions below).
    QString routineNotAvailable;  // %1: the routine's name
    QString notAnInteger;         // %1: the value
    QString notADate;             // %1: the value
    QString atStatementLine;      // %1: the statement's first line
    QString cannotWriteLog;       // followed by the reason
    QString limitRolledBack;      // %1: the limit
    QString runInterrupted;
    QString missingTerminator;  // %1: the statement's first line
    QString ledgerUnreadable;   // a resumed run's ledger read failed; followed by the reason
    // The ledger refused rows of applied statements (statementsNotRecordedLine).
    QString statementsNotRecorded;  // %1 how many, %2 the first one's line, %3 its GUID, %4 why
    // A resumed run on a ledger that cannot hold the script's GUIDs (ledgerTooNarrowMessage).
    QString ledgerTooNarrow;  // %1 GUID_SQL's characters, %2 the longest GUID's, %3 its line
    QString connectionLost;   // followed by the system's message

    // One run at a time per database (runLockHeldMessage, runLockUnavailableMessage).
    QString runLockHeld;  // %1 host, %2 process id, %3 program, %4 since when
    QString runLockHeldUnnamed;
    QString runLockUnavailable;  // one line; %1: why, as the server said it
    QString runLockNotOffered;   // the why of a system that gives no means of a lock

    // The database layer: connection set-up and the settings files. "%1", "%2" are filled with
    // QString::arg in the order each comment gives.
    QString connectionFailed;         // followed by a line feed and the driver's message
    QString connectionAttempts;       // heading of the attempts under a connection failure
    QString settingsFileIsFolder;     // %1 the file
    QString settingsFileUnreadable;   // %1 the file, %2 the system's reason
    QString settingsFileUndecodable;  // %1 the file, %2 why: one of the next two
    QString settingsFileIsUtf16;
    QString settingsFileHasNulBytes;
    QString settingsFileNamesNoDatabase;  // %1 the file
    QString settingsFileTooLarge;         // %1 the file
    QString settingsFileNotRegular;       // %1 the file
};

// The texts of `language`; another value than Portuguese or Spanish gives the fall-backs.
const UserTexts& userTexts(Language language);

// Fills each "%s" of `format` with the next argument, left to right; a "%s" without an argument
// stays as it is.
QString formatMessage(const QString& format, const QStringList& args);

QString wrongDatabaseVersionMessage(const UserTexts& texts, const QString& database,
                                    const QString& script);
QString scriptExpiredMessage(const UserTexts& texts, const QString& date);
QString runFinishedMessage(const UserTexts& texts, const QString& logFileName);
QString routineNotAvailableMessage(const UserTexts& texts, const QString& routine);
QString notAnIntegerMessage(const UserTexts& texts, const QString& value, int line);
QString notADateMessage(const UserTexts& texts, const QString& value, int line);
QString limitRolledBackLine(const UserTexts& texts, qint64 limit);
QString missingTerminatorMessage(const UserTexts& texts, int line);
QString statementsNotRecordedLine(const UserTexts& texts, int count, int line, const QString& guid,
                                  const QString& reason);
QString ledgerTooNarrowMessage(const UserTexts& texts, int width, int longest, int line);
// `since` in the workstation's local time; a holder without a host is unnamed.
QString runLockHeldMessage(const UserTexts& texts, const QString& host, qint64 processId,
                           const QString& program, const QDateTime& since);
// One line: the server's message is joined into it.
QString runLockUnavailableMessage(const UserTexts& texts, const QString& problem);

// The limit lines of the run log are Portuguese in every interface language.
QString limitExceededLine(qint64 limit, qint64 affected);
QString implicitCommitLine();

// Texts shown in Portuguese in every interface language: the confirmations of two versions'
// conversions, the index-space probe's failures and the confirmation dialog's words.
QString versionConfirmation212();
QString versionConfirmation301U02();
QString indexProbeFailedOracle();
QString indexProbeFailedSqlServer();
QString confirmationTitle();
QString yesButton();
QString noButton();

}  // namespace qv::texts
