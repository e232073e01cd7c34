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
// and the game would play on. Blocked, the signals never reach SDL's
// handler, on the classic SDL 1.2 or on SDL 2 under sdl12-compat; SDL's
// threads block them too. The price: a call of SDL's that waits during
// start-up (a display that does not answer its connection) is not cut short
// by a stop signal, which ends the game once the call returns; SIGKILL still
// ends it at once. On a framebuffer console, being cut short there could
// leave the console in graphics mode.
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

#include <signal.h>  // Required for: sigset_t

namespace tovo {

// The stop signals that a run holds, and the signal mask it had before.
struct StopSignals {
    sigset_t held;      // the stop signals blocked by hold_stop_signals
    sigset_t previous;  // the mask before them
    bool holding = false;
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

}  // namespace tovo

#endif
