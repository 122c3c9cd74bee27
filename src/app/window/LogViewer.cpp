/*
 * Opens the run log for the user without waiting for the viewer. On Windows it starts Notepad with
 * a quoted path; elsewhere it hands the file URL to the desktop's handler.
 */
#include "app/window/LogViewer.h"

#include <QDesktopServices>
#include <QUrl>

#ifdef Q_OS_WIN
#include <windows.h>

#include <string>
#endif

namespace qv::window {

namespace {

#ifdef Q_OS_WIN
bool startProgram(const QString& commandLine) {
    std::wstring line = commandLine.toStdWString();  // CreateProcessW may write to it
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return false;
    // Both handles are closed at once, because the viewer is never waited on.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}
#endif

}  // namespace

QString notepadCommandLine(const QString& path) {
    QString windowsPath = path;
    // E.g. C:/logs/a.txt gives notepad "C:\logs\a.txt"; the quotes keep a path with spaces as one
    // argument.
    windowsPath.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return QStringLiteral("notepad \"") + windowsPath + QLatin1Char('"');
}

bool openLog(const QString& path) {
#ifdef Q_OS_WIN
    return startProgram(notepadCommandLine(path));
#else
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
#endif
}

}  // namespace qv::window
