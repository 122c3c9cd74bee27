#pragma once
// The database layer's user texts: the settings files' problems and the connection attempts.
// "%1", "%2" are filled with QString::arg in the order each comment gives.

#include <QString>

namespace qv {

struct DatabaseTexts {
    QString connectionAttempts;       // heading of the attempts under a connection failure
    QString settingsFileIsFolder;     // %1 the file
    QString settingsFileUnreadable;   // %1 the file, %2 the system's reason
    QString settingsFileUndecodable;  // %1 the file, %2 why: one of the next two
    QString settingsFileIsUtf16;
    QString settingsFileHasNulBytes;
    QString settingsFileNamesNoDatabase;  // %1 the file
};

// 1 Portuguese, 2 Spanish; English for any other language.
const DatabaseTexts& databaseTexts(int language);

}  // namespace qv
