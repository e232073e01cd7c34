// The desktop pad: on a machine without the device's button pad, the
// keyboard and the window stand in for it. This is the one file that knows
// about them; the rest of the game sees the pad's button events only.
//
//   Up arrow   -> the first bat-up button (0)
//   Down arrow -> the first bat-down button (4)
//   Escape     -> the quit button (8)
//   the window's close request -> a press of the quit button
//
// The button numbers come from the pad's table (PadButtons.h). A key press
// becomes a button-down event of joystick 0, a release a button-up event.
// Every other event, real joystick events included, is left unchanged.
#ifndef TOVO_DESKTOP_PAD_H
#define TOVO_DESKTOP_PAD_H

#include <SDL/SDL.h>  // Required for: SDL_Event, Uint8

namespace tovo {

// Rewrites event in place when it stands for a pad button.
void translate_desktop_event(SDL_Event& event);

// The event that the pad queues for a button of joystick 0: type is
// SDL_JOYBUTTONDOWN for a press, SDL_JOYBUTTONUP for a release.
SDL_Event pad_button_event(Uint8 type, Uint8 button);

}  // namespace tovo

#endif
