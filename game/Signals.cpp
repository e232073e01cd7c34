// The stop signals blocked for a run, taken one at a time, and let go.
//
// The thread's mask is set with sigprocmask, which on Linux sets the calling
// thread's, as pthread_sigmask does; the device's C library serves
// pthread_sigmask from libpthread only. The game calls these on its one
// thread, before SDL starts any of its own.
#include "Signals.h"

#include <time.h>  // Required for: timespec

namespace tovo {

namespace {

const int stop_signal_numbers[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

bool is_ignored(int number)
{
    struct sigaction action = {};
    return sigaction(number, nullptr, &action) == 0 && (action.sa_flags & SA_SIGINFO) == 0 &&
           action.sa_handler == SIG_IGN;
}

// One of the held signals that waits, taken; false when none does.
bool take_waiting_signal(const sigset_t& held)
{
    const timespec now = {0, 0};
    return sigtimedwait(&held, nullptr, &now) > 0;
}

}  // namespace

void hold_stop_signals(StopSignals& signals)
{
    if (signals.holding) {
        return;
    }
    sigemptyset(&signals.held);
    for (int number : stop_signal_numbers) {
        if (!is_ignored(number)) {
            sigaddset(&signals.held, number);
        }
    }
    signals.holding = sigprocmask(SIG_BLOCK, &signals.held, &signals.previous) == 0;
}

bool take_stop_signal(StopSignals& signals)
{
    return signals.holding && take_waiting_signal(signals.held);
}

void release_stop_signals(StopSignals& signals)
{
    if (!signals.holding) {
        return;
    }
    while (take_waiting_signal(signals.held)) {
    }
    sigprocmask(SIG_SETMASK, &signals.previous, nullptr);
    signals.holding = false;
}

}  // namespace tovo
