// The stop signals blocked for a run, taken one at a time, and let go; the
// watch on them while start-up calls SDL.
//
// The thread's mask is set with sigprocmask, which on Linux sets the calling
// thread's, as pthread_sigmask does; the device's C library serves
// pthread_sigmask from libpthread only. The game holds and lets go of the
// signals on its main thread, before SDL starts any thread of its own; the
// watch's thread, started from it with the signals held, holds them too.
#include "Signals.h"

#include <time.h>    // Required for: timespec
#include <unistd.h>  // Required for: write, _exit

#include <cstdio>  // Required for: std::snprintf

namespace tovo {

namespace {

const int stop_signal_numbers[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

// How often the watch looks whether start-up has finished, and how long a
// call may go on waiting after a stop signal before the watch stops it.
const long watch_tick_ms = 10;
const long waiting_bound_ms = 3000;

const char* signal_name(int number)
{
    switch (number) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    case SIGHUP:
        return "SIGHUP";
    case SIGQUIT:
        return "SIGQUIT";
    default:
        return "a stop signal";
    }
}

// Ends a start-up that waits in call: the consoles' text mode back, one line
// on stderr, status 1. Runs on the watch's thread while the main thread may
// be anywhere inside SDL: nothing here takes a lock that SDL could hold, and
// _exit runs no exit handler of SDL's.
[[noreturn]] void stop_start_up(const ConsoleState& console, const char* call, int number,
                                bool second)
{
    give_back_text_mode(console);
    char line[256];
    const int length =
        second ? std::snprintf(line, sizeof line,
                               "tovo: %s: start-up stopped by %s, a second stop signal\n", call,
                               signal_name(number))
               : std::snprintf(line, sizeof line,
                               "tovo: %s: start-up stopped by %s, still waiting %ld s after it\n",
                               call, signal_name(number), waiting_bound_ms / 1000);
    if (length > 0) {
        // snprintf's length is that of the whole line, which a long call's
        // name could cut short.
        const size_t whole = static_cast<size_t>(length);
        const ssize_t written =
            write(STDERR_FILENO, line, whole < sizeof line ? whole : sizeof line - 1);
        static_cast<void>(written);
    }
    _exit(1);
}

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
    if (!signals.holding) {
        return false;
    }
    if (signals.taken) {
        signals.taken = false;
        return true;
    }
    return take_waiting_signal(signals.held);
}

void release_stop_signals(StopSignals& signals)
{
    if (!signals.holding) {
        return;
    }
    while (take_waiting_signal(signals.held)) {
    }
    signals.taken = false;
    sigprocmask(SIG_SETMASK, &signals.previous, nullptr);
    signals.holding = false;
}

StartUpWatch::StartUpWatch(StopSignals& signals)
    : signals(signals),
      console(read_console_state())
{
    pthread_mutex_init(&lock, nullptr);
    watching = signals.holding && pthread_create(&thread, nullptr, &StartUpWatch::watch, this) == 0;
}

StartUpWatch::~StartUpWatch()
{
    if (watching) {
        pthread_mutex_lock(&lock);
        finished = true;
        pthread_mutex_unlock(&lock);
        pthread_join(thread, nullptr);
        signals.taken = signals.taken || taken > 0;
    }
    pthread_mutex_destroy(&lock);
}

void StartUpWatch::entering(const char* next_call)
{
    pthread_mutex_lock(&lock);
    call = next_call;
    pthread_mutex_unlock(&lock);
}

void* StartUpWatch::watch(void* self)
{
    static_cast<StartUpWatch*>(self)->watch_signals();
    return nullptr;
}

// Takes the stop signals as they come, one tick at a time, until the
// destructor says start-up is over; stops start-up at a second signal, or
// once the bound has passed since the first. The ticks of waiting are
// counted rather than read from a clock: the device's C library keeps its
// monotonic clock in a library of its own.
void StartUpWatch::watch_signals()
{
    long waited_ms = 0;
    int first = 0;
    for (;;) {
        const timespec tick = {0, watch_tick_ms * 1000000L};
        const int number = sigtimedwait(&signals.held, nullptr, &tick);
        pthread_mutex_lock(&lock);
        if (number > 0) {
            ++taken;
            first = first == 0 ? number : first;
        } else if (taken > 0) {
            waited_ms += watch_tick_ms;
        }
        if (finished) {
            pthread_mutex_unlock(&lock);
            return;
        }
        if (taken >= 2) {
            stop_start_up(console, call, number, true);
        }
        if (taken == 1 && waited_ms >= waiting_bound_ms) {
            stop_start_up(console, call, first, false);
        }
        pthread_mutex_unlock(&lock);
    }
}

}  // namespace tovo
