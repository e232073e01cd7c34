// Signals: SIGTERM, SIGINT, SIGHUP and SIGQUIT, the stop signals, end the
// game as the quit button does, whenever they arrive once start-up has begun.
//
// Start-up blocks them before SDL_Init, so that from then on each one waits,
// pending, until the frame loop takes it: the input step of every frame
// looks for one (take_stop_signal) and takes it as a press of the quit
// button, so the frame loop ends and shutdown runs SDL_Quit (on a framebuffer
// console, left without SDL_Quit, the console could stay in graphics mode and
// the keyboard in raw mode). Nothing is lost on the way: SDL installs its own
// handler of SIGINT and SIGTERM inside SDL_Init, and the classic SDL 1.2
// turns a signal into a quit request only once its event queue runs, later
// in SDL_Init; unblocked, a signal caught between the two would be dropped,
// and the game would play on. Blocked, the signals never reach SDL's handler, on the classic
// SDL 1.2 or on SDL 2 under sdl12-compat; SDL's threads block them too.
//
// A call of SDL's may wait for good during start-up (a display that accepts
// the connection and never answers; a sound server that never answers), and
// a held signal cannot cut it short. So while start-up's calls of SDL run, a
// watch (StartUpWatch) takes each stop signal that comes: the first is kept
// for the frame loop, which takes it as the quit button should start-up
// return; a second one, or the first once 3 seconds have passed with the
// call still waiting, ends the game where it waits, with one line naming the
// call and the signal and the exit status of a failed start-up, 1:
//   tovo: SDL_Init: start-up stopped by SIGINT, still waiting 3 s after it
//   tovo: SDL_Init: start-up stopped by SIGTERM, a second stop signal
// Before it ends, every console that SDL left in graphics mode gets its text
// mode back (Console.h). SIGKILL still ends the game at once.
//
// A stop signal that the game was started ignoring stays ignored (a game
// started under nohup keeps ignoring SIGHUP; one started in the background
// by a shell without job control, SIGINT and SIGQUIT). SIGUSR1 and SIGPIPE
// keep their default action: SIGUSR1 means what each program makes it mean,
// and a sender of it expects the default; SIGPIPE comes from a write to a
// pipe or socket that has closed, and the game writes none of its own (on a
// desktop it is the display's connection that breaks, and then there is no
// display left for SDL_Quit to restore).
#ifndef TOVO_SIGNALS_H
#define TOVO_SIGNALS_H

#include <pthread.h>  // Required for: pthread_t, pthread_mutex_t
#include <signal.h>   // Required for: sigset_t

#include "Console.h"  // Required for: ConsoleState

namespace tovo {

// The stop signals that a run holds, and the signal mask it had before.
struct StopSignals {
    sigset_t held;      // the stop signals blocked by hold_stop_signals
    sigset_t previous;  // the mask before them
    bool holding = false;
    bool taken = false;  // one taken by a StartUpWatch, waiting for take_stop_signal
};

// Blocks the stop signals that are not ignored, so that each one waits for
// take_stop_signal. Call before SDL_Init, whose threads then block them too.
void hold_stop_signals(StopSignals& signals);

// Whether a stop signal has arrived since the last call; takes it (one call
// takes one signal). False when the signals are not held.
bool take_stop_signal(StopSignals& signals);

// Discards the stop signals still waiting (the run is ending: they asked for
// nothing more), then gives the thread its mask back. Call after SDL_Quit.
// Does nothing when the signals are not held.
void release_stop_signals(StopSignals& signals);

// The watch on the held stop signals while start-up calls SDL: a thread of
// its own, from construction to destruction, that takes each stop signal
// sent to the process (one raised on the main thread waits there for the
// frame loop). Made after hold_stop_signals on the thread that holds them; it
// watches nothing when the signals are not held or no thread can start
// (the signals then wait for the frame loop as before).
class StartUpWatch {
public:
    explicit StartUpWatch(StopSignals& signals);
    // Ends the watch; a stop signal that it took is left in the StopSignals
    // for take_stop_signal.
    ~StartUpWatch();
    StartUpWatch(const StartUpWatch&) = delete;
    StartUpWatch& operator=(const StartUpWatch&) = delete;

    // Names the call of SDL's that start-up makes next ("SDL_Init"), for the
    // line of a start-up that the watch stops; a text that outlives the watch.
    void entering(const char* call);

private:
    static void* watch(void* self);
    void watch_signals();

    StopSignals& signals;
    ConsoleState console;  // the game's console before SDL started
    pthread_mutex_t lock;  // guards what follows, between the two threads
    const char* call = "start-up";
    bool finished = false;  // set by the destructor: the watch ends
    int taken = 0;          // the stop signals that the watch took
    pthread_t thread;
    bool watching = false;
};

}  // namespace tovo

#endif
