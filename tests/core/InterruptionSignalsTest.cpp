// The signals, sent for real to a child process that has taken them over.

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <thread>

#include "core/Interruption.h"
#include "core/InterruptionSignals.h"

using namespace qv;

namespace {

// Exit codes of the child for what went wrong before the last signal.
enum Failure { kNotRequested = 1, kNotNoted, kNotWoken, kStillRunning, kInterruptedCall };

bool readableWithin(int fd, int ms) {
    pollfd p = {fd, POLLIN, 0};
    return poll(&p, 1, ms) == 1;
}

// The first signal asks the run to stop and wakes the event loop; the second ends the process.
[[noreturn]] void firstThenSecond(int first, int second) {
    installInterruptionSignals();
    kill(getpid(), first);
    if (!readableWithin(interruptionSignalDescriptor(), 60000)) _exit(kNotWoken);
    if (!interruptionRequested()) _exit(kNotRequested);
    if (caughtSignal() != first) _exit(kNotNoted);
    kill(getpid(), second);
    std::this_thread::sleep_for(std::chrono::seconds(60));
    _exit(kStillRunning);
}

[[noreturn]] void signalWithoutARun() {
    installInterruptionSignals(FirstSignal::EndsTheProcess);
    kill(getpid(), SIGINT);
    std::this_thread::sleep_for(std::chrono::seconds(60));
    _exit(kStillRunning);
}

[[noreturn]] void signalDuringASleep() {
    installInterruptionSignals();
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        kill(getpid(), SIGTERM);
    }).detach();
    const timespec pause = {1, 0};
    errno = 0;
    const int slept = nanosleep(&pause, nullptr);
    _exit(slept == 0 && errno == 0 ? 0 : kInterruptedCall);
}

[[noreturn]] void signalIgnoredAtStart() {
    signal(SIGHUP, SIG_IGN);
    installInterruptionSignals();
    kill(getpid(), SIGHUP);
    const bool woken = readableWithin(interruptionSignalDescriptor(), 200);
    _exit(woken || interruptionRequested() ? kNotRequested : 0);
}

}  // namespace

TEST(InterruptionSignalsDeathTest, FirstAsksTheRunToStopTheSecondEndsTheProcess) {
    const int pairs[][2] = {{SIGINT, SIGTERM}, {SIGTERM, SIGHUP}, {SIGHUP, SIGINT}};
    for (const auto& [first, second] : pairs)
        EXPECT_EXIT(firstThenSecond(first, second), ::testing::ExitedWithCode(128 + second), "")
            << first;
}

TEST(InterruptionSignalsDeathTest, WithoutARunTheFirstEndsTheProcess) {
    EXPECT_EXIT(signalWithoutARun(), ::testing::ExitedWithCode(130), "");
}

// A signal must not cut short a call in progress: an interrupted sleep leaves errno at EINTR,
// and the embedded Firebird engine, entered with it, never returns.
TEST(InterruptionSignalsDeathTest, ASignalInterruptsNoCall) {
    EXPECT_EXIT(signalDuringASleep(), ::testing::ExitedWithCode(0), "");
}

// nohup and background jobs start programs with signals ignored; the user wants them so.
TEST(InterruptionSignalsDeathTest, ASignalIgnoredAtStartStaysIgnored) {
    EXPECT_EXIT(signalIgnoredAtStart(), ::testing::ExitedWithCode(0), "");
}
