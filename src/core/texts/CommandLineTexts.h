#pragma once
// The words of quorvane-cli, an operator's and developer's tool: English in every interface
// language, beside the product's own texts that it shows as they are. The commands' usage lines
// are help text and stay with each command. "%1".."%5" are filled with QString::arg in the order
// each comment gives.

#include <QString>

namespace qv::texts {

struct CommandLineTexts {
    // Any command.
    QString commandMessage;       // %1 the command, %2 the message; one line
    QString commandWarning;       // %1 the command, %2 the warning; one line
    QString commandUsageError;    // %1 the command, %2 the error, %3 the command's usage
    QString unknownCommand;       // %1 the name
    QString unexpectedArgument;   // %1 the argument
    QString switchNeedsValue;     // follows the switch
    QString settingsFileMissing;  // %1 the command, %2 the file
    QString shownError;           // followed by the error the window would show
    QString answeredYes;          // the answer given for the user (--yes)
    QString answeredNo;

    // Script files.
    QString scriptTooLarge;    // %1 the file
    QString scriptNotRegular;  // %1 the file
    QString scriptUnreadable;  // %1 the file, %2 the system's reason
    QString scriptIsUtf16;     // %1 the file, %2 the byte order (one of the next two)
    QString littleEndian;
    QString bigEndian;
    QString scriptHasNul;   // %1 the file, %2 the line
    QString scriptNotUtf8;  // %1 the file, %2 the line

    // run
    QString statementsSkipped;  // %1 how many

    // translate
    QString unknownSystem;  // %1 the name
    QString notAVersion;    // %1 the value
    QString systemRequired;
    QString atLine;            // %1 the line, %2 the message
    QString translateWarning;  // followed by the warning

    // scramble
    QString scrambleTakesNoArguments;

    // status
    QString listNeedsCount;  // %1 the value
    QString scriptUnterminated;

    // demo
    QString settingsNotAFile;  // why a settings file is someone else's
    QString settingsOtherPassword;
    QString settingsOtherDatabase;  // %1 the database it names
    QString settingsUnreadable;
    QString settingsNotTheDemos;   // %1 the file, %2 the reason
    QString folderNotEmpty;        // %1 the folder
    QString cannotCreate;          // %1 the folder
    QString cannotReplace;         // %1 the file
    QString cannotWrite;           // %1 the file
    QString baselineLeftFailures;  // %1 the log
};

const CommandLineTexts& commandLineTexts();

}  // namespace qv::texts
