#pragma once
// SIGINT, SIGTERM and SIGHUP (Ctrl-C, kill, a closed terminal; on Windows the console's Ctrl-C,
// Ctrl-Break and close, each noted as SIGINT). The first one asks the run to stop at its next
// statement; a second one ends the process at once: the user will not wait.

namespace qv {

enum class FirstSignal {
    StopsTheRun,     // requestInterruption(); the program winds down by itself
    EndsTheProcess,  // for work that has no statement boundary to stop at
};

// Takes the signals over; call at the start of main, before any other thread exists.
void installInterruptionSignals(FirstSignal first = FirstSignal::StopsTheRun);

// Becomes readable each time a signal has been caught, so that an event loop can act on it.
// -1 where there is none (Windows).
int interruptionSignalDescriptor();

// The first signal caught, 0 when none.
int caughtSignal();

#ifdef _WIN32
// What the console control handler does with a console event (CTRL_C_EVENT, CTRL_BREAK_EVENT,
// CTRL_CLOSE_EVENT...). After a close it does not return: the process ends first.
void handleConsoleEvent(unsigned long event);
#endif

// What a process ended by signal `signo` reports, as shells do.
constexpr int exitStatusForSignal(int signo) {
    return 128 + signo;
}

}  // namespace qv
