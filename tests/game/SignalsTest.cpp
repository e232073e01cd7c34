// The stop signals held for a run: one that the start-up watch takes is kept
// for the frame loop. Each case runs in a child process of its own, so that
// the signal sent to the process finds no thread of the test runner's (SDL's
// or a library's) that would take it with its default action.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "Signals.h"

namespace {

// The exit status of a child that runs scenario and exits with what it
// returns; -1 when it did not exit. What the child writes on stderr goes to
// *written when given.
int in_a_child(int (*scenario)(), std::string* written = nullptr)
{
    int ends[2] = {-1, -1};
    if (written != nullptr && pipe(ends) != 0) {
        return -1;
    }
    const pid_t child = fork();
    if (child == 0) {
        if (written != nullptr) {
            dup2(ends[1], STDERR_FILENO);
            close(ends[0]);
            close(ends[1]);
        }
        _exit(scenario());
    }
    if (written != nullptr) {
        close(ends[1]);
        char buffer[512];
        ssize_t count = 0;
        while ((count = read(ends[0], buffer, sizeof buffer)) > 0) {
            written->append(buffer, static_cast<std::size_t>(count));
        }
        close(ends[0]);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

bool is_pending(int number)
{
    sigset_t pending;
    return sigpending(&pending) == 0 && sigismember(&pending, number) == 1;
}

// Whether number leaves the process's pending set within 10 s.
bool taken_in_time(int number)
{
    const timespec pause = {0, 10 * 1000 * 1000};
    for (int tries = 0; tries < 1000 && is_pending(number); ++tries) {
        nanosleep(&pause, nullptr);
    }
    return !is_pending(number);
}

// A SIGTERM sent to the process while the watch runs, once start-up has
// run longer than the watch's 3 s (which count from the signal), taken by
// the watch (it no longer waits in the process's pending set), then the
// watch ended: the frame loop's take finds it once. 0 when all holds, else
// the step that failed.
int a_signal_taken_by_the_watch()
{
    signal(SIGTERM, SIG_DFL);
    tovo::StopSignals signals;
    tovo::hold_stop_signals(signals);
    if (!signals.holding || sigismember(&signals.held, SIGTERM) != 1) {
        return 2;
    }
    {
        tovo::StartUpWatch watch(signals);
        const timespec start_up = {3, 500 * 1000 * 1000};
        nanosleep(&start_up, nullptr);
        if (kill(getpid(), SIGTERM) != 0) {
            return 3;
        }
        if (!taken_in_time(SIGTERM)) {
            return 4;  // the watch never took it
        }
    }
    if (!tovo::take_stop_signal(signals)) {
        return 5;  // lost
    }
    if (tovo::take_stop_signal(signals)) {
        return 6;  // taken twice
    }
    tovo::release_stop_signals(signals);
    if (tovo::take_stop_signal(signals)) {
        return 7;  // taken once let go
    }
    tovo::hold_stop_signals(signals);
    if (tovo::take_stop_signal(signals)) {
        return 8;  // held again, one that was let go
    }
    tovo::release_stop_signals(signals);
    return 0;
}

TEST(StartUpWatchTest, AStopSignalThatItTakesWaitsForTheFrameLoop)
{
    EXPECT_EQ(in_a_child(&a_signal_taken_by_the_watch), 0);
}

// The call's name, long enough that the line it stops with is 256
// characters, one more than the line's room holds.
const std::string long_call(198, 'c');

// Two SIGTERMs while start-up waits in a call of that name: the watch ends
// the process with status 1. Else 2 and up, the step that failed.
int a_long_call_stopped_by_a_second_signal()
{
    signal(SIGTERM, SIG_DFL);
    tovo::StopSignals signals;
    tovo::hold_stop_signals(signals);
    if (!signals.holding) {
        return 2;
    }
    tovo::StartUpWatch watch(signals);
    watch.entering(long_call.c_str());
    if (kill(getpid(), SIGTERM) != 0 || !taken_in_time(SIGTERM)) {
        return 3;
    }
    if (kill(getpid(), SIGTERM) != 0) {
        return 4;
    }
    const timespec pause = {10, 0};
    nanosleep(&pause, nullptr);
    return 5;  // still running
}

TEST(StartUpWatchTest, ASecondStopSignalEndsStartUpWithOneLine)
{
    std::string written;
    EXPECT_EQ(in_a_child(&a_long_call_stopped_by_a_second_signal, &written), 1);
    // The line cut to the 255 characters that its room holds.
    const std::string line =
        "tovo: " + long_call + ": start-up stopped by SIGTERM, a second stop signal\n";
    ASSERT_EQ(line.size(), 256u);
    EXPECT_EQ(written, line.substr(0, 255));
}

}  // namespace
