/*
 * Lets tests run shell scripts and handle processes on the Linux machine where a database server
 * runs, whether the tests run natively or under Wine. On non-Windows builds, paths pass through
 * unchanged, scripts run through /bin/sh and processes are checked with kill. On Windows builds,
 * Wine's kernel32 exports convert paths in both directions. Scripts there start detached, their
 * exit code is read from a status file, and process state is read from /proc through a converted
 * path.
 */
#include "support/ServerHost.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <signal.h>
#endif

namespace qv::test {

QString shellQuoted(const QString& text) {
    QString quoted = text;
    // Each quote becomes close, escaped quote, reopen: it's becomes 'it'\''s'.
    return QChar('\'') + quoted.replace(QChar('\''), QStringLiteral("'\\''")) + QChar('\'');
}

#ifdef Q_OS_WIN

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(text);
}

// Wine's own converters; absent on a real Windows, where no Linux server can run.
using ToUnix = char* (*)(const wchar_t*);
using ToDos = wchar_t* (*)(const char*);

using AnyFunction = void (*)();

AnyFunction wineFunction(const char* name) {
    // GetProcAddress gives null when kernel32 has no export of that name, and hostPath and
    // localPath then leave paths unchanged.
    return reinterpret_cast<AnyFunction>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name));
}

// Wine starts a Linux program on its own, detached: the Windows side sees it end at once and
// never learns its exit code, so the script leaves its code in a file that is waited for.
int runDetached(const QString& script, const QString& log, int timeoutMs) {
    const QString status = log + QStringLiteral(".status");
    // Removes a status file left by an earlier run so its code is not taken for this one.
    QFile::remove(status);
    const QString wrapper = log + QStringLiteral(".sh");
    // Runs the script in a subshell with its output in `log`. The exit code is written to a .part
    // file and then renamed, so the waiting loop never reads a half-written file.
    writeFile(wrapper, ("(" + script +
                        QStringLiteral("\n) >%1 2>&1\necho $? >%2.part && mv %2.part %2\n")
                            .arg(shellQuoted(hostPath(log)), shellQuoted(hostPath(status))))
                           .toUtf8());
    if (!QProcess::startDetached(localPath(QStringLiteral("/bin/sh")), {hostPath(wrapper)}))
        return -1;
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(status) && clock.elapsed() < timeoutMs) QThread::msleep(20);
    const QByteArray code = readAll(status).trimmed();
    // Gives -1 on timeout or when the status file is empty.
    return code.isEmpty() ? -1 : code.toInt();
}

}  // namespace

QString hostPath(const QString& path) {
    const auto toUnix = reinterpret_cast<ToUnix>(wineFunction("wine_get_unix_file_name"));
    if (!toUnix) return path;
    // On Windows wchar_t is 16 bits wide, so the QString's UTF-16 data is passed as it is.
    char* converted = toUnix(reinterpret_cast<const wchar_t*>(path.utf16()));
    if (!converted) return path;
    const QString unixPath = QString::fromUtf8(converted);
    HeapFree(GetProcessHeap(), 0, converted);
    return unixPath;
}

QString localPath(const QString& hostPath) {
    const auto toDos = reinterpret_cast<ToDos>(wineFunction("wine_get_dos_file_name"));
    if (!toDos) return hostPath;
    wchar_t* converted = toDos(hostPath.toUtf8().constData());
    if (!converted) return hostPath;
    const QString dosPath = QString::fromWCharArray(converted);
    HeapFree(GetProcessHeap(), 0, converted);
    return dosPath;
}

bool serverSeesThisProcess() {
    // True only when Wine's converter is missing.
    return wineFunction("wine_get_unix_file_name") == nullptr;
}

QString hostTemporaryFolder() {
    return localPath(QStringLiteral("/tmp"));
}

int runOnHost(const QString& script, const QString& log, int timeoutMs) {
    return runDetached(script, log, timeoutMs);
}

bool hostProcessAlive(qint64 pid) {
    const QByteArray stat = readAll(localPath(QStringLiteral("/proc/%1/stat").arg(pid)));
    const qsizetype close = stat.lastIndexOf(')');
    // In /proc/<pid>/stat the state letter follows ") " after the command name. lastIndexOf is
    // used because the name itself may contain ')'. An empty read means there is no such process,
    // and a zombie ("Z") counts as gone.
    return !stat.isEmpty() && (close < 0 || stat.mid(close + 2, 1) != "Z");
}

void signalHostProcess(qint64 pid, const char* name) {
    const QString log = QDir::temp().filePath(QStringLiteral("qv-signal-%1").arg(pid));
    // The signal is sent by a host shell, and the wrapper, status and log files are removed
    // afterwards.
    runDetached(QStringLiteral("kill -%1 %2").arg(QLatin1String(name)).arg(pid), log, 5000);
    for (const char* suffix : {"", ".sh", ".status"}) QFile::remove(log + QLatin1String(suffix));
}

#else

QString hostPath(const QString& path) {
    return path;
}

QString localPath(const QString& hostPath) {
    return hostPath;
}

bool serverSeesThisProcess() {
    return true;
}

QString hostTemporaryFolder() {
    return QDir::tempPath();
}

int runOnHost(const QString& script, const QString& log, int timeoutMs) {
    QProcess shell;
    shell.setStandardOutputFile(log);
    // Standard error is merged into standard output, so both end up in `log`.
    shell.setProcessChannelMode(QProcess::MergedChannels);
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
    // On timeout the shell is killed and reaped, and -1 is returned.
    if (!shell.waitForFinished(timeoutMs)) {
        shell.kill();
        shell.waitForFinished();
        return -1;
    }
    return shell.exitStatus() == QProcess::NormalExit ? shell.exitCode() : -1;
}

bool hostProcessAlive(qint64 pid) {
    // Signal 0 sends nothing and only checks whether the process exists.
    if (::kill(static_cast<pid_t>(pid), 0) != 0) return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // When stat cannot be read, the process counts as alive, since kill has just found it.
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) != "Z";
}

void signalHostProcess(qint64 pid, const char* name) {
    ::kill(static_cast<pid_t>(pid), qstrcmp(name, "KILL") == 0 ? SIGKILL : SIGTERM);
}

#endif

}  // namespace qv::test
