// The stop signals held for a run: one that the start-up watch takes is kept
// for the frame loop. Each case runs in a child process of its own, so that
// the signal sent to the process finds no thread of the test runner's (SDL's
// or a library's) that would take it with its default action.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "Signals.h"

namespace {

// The exit status of a child that runs scenario and exits with what it
// returns; -1 when it did not exit.
int in_a_child(int (*scenario)())
{
    const pid_t child = fork();
    if (child == 0) {
        _exit(scenario());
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

// A SIGTERM sent to the process while the watch runs, taken by the watch
// (it no longer waits in the process's pending set), then the watch ended:
// the frame loop's take finds it once. 0 when all holds, else the step that
// failed.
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
        if (kill(getpid(), SIGTERM) != 0) {
            return 3;
        }
        const timespec pause = {0, 10 * 1000 * 1000};
        for (int tries = 0; tries < 1000 && is_pending(SIGTERM); ++tries) {
            nanosleep(&pause, nullptr);
        }
        if (is_pending(SIGTERM)) {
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
    return 0;
}

TEST(StartUpWatchTest, AStopSignalThatItTakesWaitsForTheFrameLoop)
{
    EXPECT_EQ(in_a_child(&a_signal_taken_by_the_watch), 0);
}

}  // namespace
