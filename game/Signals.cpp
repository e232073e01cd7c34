// The hang-up and quit signals routed to SIGTERM, and given back.
#include "Signals.h"

namespace tovo {

namespace {

// Raising a signal is safe inside a handler; SDL's handler of SIGTERM runs
// at once, in this thread.
void raise_termination(int)
{
    raise(SIGTERM);
}

bool is_caught(const struct sigaction& action)
{
    return (action.sa_flags & SA_SIGINFO) != 0 ||
           (action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN);
}

bool is_ignored(const struct sigaction& action)
{
    return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_IGN;
}

}  // namespace

void route_stop_signals(RoutedSignals& signals)
{
    struct sigaction termination = {};
    if (sigaction(SIGTERM, nullptr, &termination) != 0 || !is_caught(termination)) {
        return;
    }
    struct sigaction routing = {};
    routing.sa_handler = raise_termination;
    sigemptyset(&routing.sa_mask);
    routing.sa_flags = SA_RESTART;
    for (int i = 0; i < RoutedSignals::count; ++i) {
        struct sigaction& previous = signals.previous[i];
        if (sigaction(RoutedSignals::numbers[i], nullptr, &previous) != 0 || is_ignored(previous)) {
            continue;
        }
        signals.routed[i] = sigaction(RoutedSignals::numbers[i], &routing, nullptr) == 0;
    }
}

void restore_stop_signals(RoutedSignals& signals)
{
    for (int i = 0; i < RoutedSignals::count; ++i) {
        if (signals.routed[i]) {
            sigaction(RoutedSignals::numbers[i], &signals.previous[i], nullptr);
            signals.routed[i] = false;
        }
    }
}

}  // namespace tovo
