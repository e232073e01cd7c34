// Signals: the hang-up and quit signals end the game the way SIGTERM does.
//
// At SDL_Init, SDL turns SIGINT and SIGTERM into its quit request, which the
// game takes as the quit button (DesktopPad.h): the frame loop ends and
// shutdown runs SDL_Quit. Left alone, SIGHUP (the terminal or the session went
// away) and SIGQUIT would end the process at once, without SDL_Quit; on a
// framebuffer console that can leave the console in graphics mode and the
// keyboard in raw mode. Routed, each of them raises SIGTERM instead, and so
// takes SDL's own way to the quit request, whatever SDL's handler does with
// the signal's number (on SDL 2, under sdl12-compat, it acts on SIGINT and
// SIGTERM only, so it cannot simply be given to other signals).
//
// SIGUSR1 and SIGPIPE keep their default action: SIGUSR1 means what each
// program makes it mean, and a sender of it expects the default; SIGPIPE
// comes from a write to a pipe or socket that has closed, and the game writes
// none of its own (on a desktop it is the display's connection that breaks,
// and then there is no display left for SDL_Quit to restore).
#ifndef TOVO_SIGNALS_H
#define TOVO_SIGNALS_H

#include <signal.h>  // Required for: struct sigaction

namespace tovo {

// The signals routed to SIGTERM, and what they did before.
struct RoutedSignals {
    static constexpr int count = 2;
    static constexpr int numbers[count] = {SIGHUP, SIGQUIT};
    struct sigaction previous[count] = {};
    bool routed[count] = {};
};

// Routes SIGHUP and SIGQUIT to SIGTERM, when SIGTERM is caught (SDL has
// installed its handler) and only for a signal that is not ignored (a game
// started under nohup keeps ignoring SIGHUP). Call after SDL_Init.
void route_stop_signals(RoutedSignals& signals);

// Gives the routed signals back the actions they had before; call before
// SDL_Quit, which then removes its own handlers as usual. Does nothing for a
// signal that was not routed.
void restore_stop_signals(RoutedSignals& signals);

}  // namespace tovo

#endif
