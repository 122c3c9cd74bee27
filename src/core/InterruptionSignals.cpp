#include "core/InterruptionSignals.h"

#include <QtGlobal>
#include <atomic>
#include <csignal>
#include <thread>

#include "core/Interruption.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>
#endif

namespace qv {

namespace {

std::atomic<int> signalsCaught{0};
std::atomic<int> firstSignal{0};
std::atomic<bool> firstEnds{false};
int pipeRead = -1;

// True when the process must end now.
bool noteSignal(int signo) {
    if (signalsCaught.fetch_add(1) > 0 || firstEnds.load()) return true;
    firstSignal.store(signo);
    requestInterruption();
    return false;
}

#ifdef Q_OS_WIN

// Without a wait for the run to end: the user will not wait for it either.
[[noreturn]] void endNow() {
    TerminateProcess(GetCurrentProcess(), exitStatusForSignal(SIGINT));
    for (;;) Sleep(INFINITE);
}

BOOL WINAPI onConsoleEvent(DWORD event) {
    handleConsoleEvent(event);
    return TRUE;
}

// Ctrl-C that the process was started with turned off (start /b, a new process group) stays
// off, as an ignored SIGINT does elsewhere; Ctrl-Break and a close always arrive.
void install() {
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

#else

int pipeWrite = -1;

void openPipe() {
    int fds[2];
    if (pipe(fds) != 0) return;
    for (const int fd : fds) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    pipeRead = fds[0];
    pipeWrite = fds[1];
}

// The signals to take over; one the process was started with ignored (nohup, a background job)
// stays ignored: the user wants it so.
sigset_t signalsToTake() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signo : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current = {};
        sigaction(signo, nullptr, &current);
        if (current.sa_handler != SIG_IGN) sigaddset(&set, signo);
    }
    return set;
}

void waitForSignals(sigset_t set) {
    for (;;) {
        int signo = 0;
        if (sigwait(&set, &signo) != 0) continue;
        if (noteSignal(signo)) _exit(exitStatusForSignal(signo));
        const char byte = static_cast<char>(signo);
        if (write(pipeWrite, &byte, 1) < 0) {
            // Full only when nobody reads it, and then nobody waits for it either.
        }
    }
}

// The signals are blocked in every thread and taken by one thread of ours that waits for them.
// A handler would interrupt whatever call a thread is in: an interrupted sleep leaves errno at
// EINTR, and the embedded Firebird engine, entered with that errno, loops for ever. Blocking
// also keeps the client library's own handlers from ever running.
void install() {
    if (pipeRead >= 0) return;
    openPipe();
    const sigset_t set = signalsToTake();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);  // inherited by every thread started later
    std::thread(waitForSignals, set).detach();
}

#endif

}  // namespace

#ifdef Q_OS_WIN
// Each event comes in a thread of its own. After a close, log-off or shut-down the process is
// ended as soon as the handler returns, so it does not: it waits for the program to finish the
// run and end, which Windows allows a few seconds.
void handleConsoleEvent(unsigned long event) {
    if (noteSignal(SIGINT)) endNow();
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        for (;;) Sleep(INFINITE);
}
#endif

void installInterruptionSignals(FirstSignal first) {
    firstEnds.store(first == FirstSignal::EndsTheProcess);
    install();
}

int interruptionSignalDescriptor() {
    return pipeRead;
}

int caughtSignal() {
    return firstSignal.load();
}

}  // namespace qv
