#pragma once
// The Firebird server is a Linux program. The tests start, watch and stop it through the
// machine's own shell and process ids: directly on Linux, and from the Windows build's tests,
// which run under Wine on the same machine, through Wine's way of starting Linux programs.

#include <QString>

namespace qv::test {

// `path` as this program names it, as the server's system names it, and back.
QString hostPath(const QString& path);
QString localPath(const QString& hostPath);
// A folder for temporary files that the server names without a colon: Wine reaches the Windows
// one through dosdevices/c:, and Firebird reads what stands before a colon as a host name.
QString hostTemporaryFolder();

// Runs `script` with /bin/sh, its output into `log` (a local path); its exit code, or -1 when it
// did not end within `timeoutMs`.
int runOnHost(const QString& script, const QString& log, int timeoutMs);

// Alive and not a zombie that nobody reaps (a detached process's parent is init).
bool hostProcessAlive(qint64 pid);
// Sends the signal named `name` ("TERM", "KILL") to the process.
void signalHostProcess(qint64 pid, const char* name);

// Whether a server sees the program's own process in its attachments. Under Wine it sees the
// Linux process that runs the program (wine64 and its Linux process id), which is what Debian's
// client library reports whatever the program is.
bool serverSeesThisProcess();

// Quoted for the shell.
QString shellQuoted(const QString& text);

}  // namespace qv::test
