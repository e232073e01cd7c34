// Input: the one event of a frame, acted on as a press or a release of a pad
// button.
//
// The latest press decides the direction the player's bat goes; a release
// stops the bat only while it goes that button's direction; the quit button ends the loop
// after the frame in which it is pressed. What each button does is the pad's
// table (PadButtons.h).
#ifndef TOVO_INPUT_H
#define TOVO_INPUT_H

#include <SDL/SDL.h>  // Required for: SDL_Event

#include "GameState.h"
#include "Platform.h"  // Required for: Platform

namespace tovo {

// Takes a stop signal that has arrived (Signals.h) as a press of the quit
// button; then polls at most one event and acts on the pad events that it
// stands for (the platform's desktop pad, DesktopPad.h): one, or two for a
// hat or a stick turned straight from up to down or back. Whatever else is
// queued waits for the following frames.
void take_input(Game& game, Platform& platform);

// A button event of the pad: presses and releases of the bat and quit buttons.
// Every other event, and every button outside the pad's table, does nothing.
void apply_pad_event(Game& game, const SDL_Event& event);

}  // namespace tovo

#endif
