// The signals (on Windows the console's events), sent for real to a child process that has
// taken them over.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "core/Interruption.h"
#include "core/InterruptionSignals.h"

using namespace qv;

#ifdef _WIN32

#include <windows.h>

#include <QProcess>
#include <atomic>
#include <cstdio>
#include <functional>
#include <string>

namespace {

enum Failure { kNotRequested = 1, kNotNoted, kStillRunning, kHandlerReturned };

// Whether the condition came true within ms milliseconds.
bool waitFor(const std::function<bool()>& condition, int ms) {
    for (int waited = 0; !condition(); waited += 10) {
        if (waited >= ms) return false;
        Sleep(10);
    }
    return true;
}

void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

QString thisProgram() {
    wchar_t path[MAX_PATH];
    const DWORD size = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return QString::fromWCharArray(path, int(size));
}

// This program again, running one of the child tests below in a process group of its own, on
// this process's console, so that console events sent to its group reach it and no other.
class ConsoleChild {
  public:
    explicit ConsoleChild(const char* test) {
        if (!GetConsoleWindow()) AllocConsole();  // ctest starts tests without one
        process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* a) {
            a->flags = (a->flags | CREATE_NEW_PROCESS_GROUP) & ~DWORD(CREATE_NO_WINDOW);
        });
        process.start(thisProgram(),
                      {QStringLiteral("--gtest_also_run_disabled_tests"),
                       QStringLiteral("--gtest_filter=ConsoleEventChild.") + QLatin1String(test)});
    }
    ~ConsoleChild() {
        if (process.state() == QProcess::NotRunning) return;
        process.kill();
        process.waitForFinished();
    }
    bool said(const char* line) {
        return waitFor(
            [&] {
                process.waitForReadyRead(10);
                output += process.readAllStandardOutput().replace('\r', "");  // text mode
                return output.contains(QByteArray(line) + '\n');
            },
            30000);
    }
    // Empty when sent, else why it could not be.
    std::string sendCtrlBreak() {
        if (GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, DWORD(process.processId()))) return {};
        // Wine 8 delivers console events to no process group: the call fails with error 12
        // on the console it gives a program, 6 on one made by AllocConsole.
        return "console events cannot be sent to a process group here (error " +
               std::to_string(GetLastError()) +
               "); ConsoleEventsDeathTest calls the handler as Windows does";
    }
    int exitCode() {
        if (!process.waitForFinished(30000)) return -1;
        return process.exitCode();
    }

    QProcess process;
    QByteArray output;
};

}  // namespace

// The children; run only by the tests below.
TEST(ConsoleEventChild, DISABLED_StopsTheRun) {
    installInterruptionSignals();
    say("ready");
    if (!waitFor(interruptionRequested, 30000)) _exit(kNotRequested);
    if (caughtSignal() != SIGINT) _exit(kNotNoted);
    say("requested");
    Sleep(30000);
    _exit(kStillRunning);
}

TEST(ConsoleEventChild, DISABLED_EndsTheProcess) {
    installInterruptionSignals(FirstSignal::EndsTheProcess);
    say("ready");
    Sleep(30000);
    _exit(kStillRunning);
}

// Ctrl-Break, sent for real: the first asks the run to stop, the second ends the process.
TEST(ConsoleEvents, CtrlBreakAsksTheRunToStopTheSecondEndsTheProcess) {
    ConsoleChild child("DISABLED_StopsTheRun");
    ASSERT_TRUE(child.said("ready")) << child.output.constData();
    if (const std::string unsent = child.sendCtrlBreak(); !unsent.empty()) GTEST_SKIP() << unsent;
    ASSERT_TRUE(child.said("requested")) << child.output.constData();
    ASSERT_EQ(child.sendCtrlBreak(), "");
    EXPECT_EQ(child.exitCode(), 130) << child.output.constData();
}

TEST(ConsoleEvents, WithoutARunCtrlBreakEndsTheProcess) {
    ConsoleChild child("DISABLED_EndsTheProcess");
    ASSERT_TRUE(child.said("ready")) << child.output.constData();
    if (const std::string unsent = child.sendCtrlBreak(); !unsent.empty()) GTEST_SKIP() << unsent;
    EXPECT_EQ(child.exitCode(), 130) << child.output.constData();
}

namespace {

[[noreturn]] void ctrlCThenSecond(unsigned long second) {
    installInterruptionSignals();
    handleConsoleEvent(CTRL_C_EVENT);
    if (!interruptionRequested()) _exit(kNotRequested);
    if (caughtSignal() != SIGINT) _exit(kNotNoted);
    handleConsoleEvent(second);
    _exit(kStillRunning);
}

// A closed console ends the process once the handler returns: it must not return before the
// run has wound down and the program ended by itself.
[[noreturn]] void closeThenProgramEnds() {
    installInterruptionSignals();
    static std::atomic<bool> returned{false};
    std::thread([] {
        handleConsoleEvent(CTRL_CLOSE_EVENT);
        returned = true;
    }).detach();
    if (!waitFor(interruptionRequested, 30000)) _exit(kNotRequested);
    Sleep(200);
    _exit(returned ? kHandlerReturned : 0);
}

}  // namespace

// Ctrl-C and a close cannot be sent to a process group of its own (Windows delivers Ctrl-C
// only to a whole console, this test's too, and a close only when the window closes): the
// handler is called as Windows calls it.
TEST(ConsoleEventsDeathTest, CtrlCAsksTheRunToStopASecondEventEndsTheProcess) {
    for (const unsigned long second : {CTRL_C_EVENT, CTRL_BREAK_EVENT, CTRL_CLOSE_EVENT})
        EXPECT_EXIT(ctrlCThenSecond(second), ::testing::ExitedWithCode(130), "") << second;
}

TEST(ConsoleEventsDeathTest, CloseWaitsForTheProgramToEnd) {
    EXPECT_EXIT(closeThenProgramEnds(), ::testing::ExitedWithCode(0), "");
}

#else

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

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

#endif
