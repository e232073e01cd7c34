// The desktop pad: on a machine without the device's button pad, the
// keyboard and the window stand in for it.
//
//   Up arrow  -> button 0 (bat up)
//   Down arrow -> button 4 (bat down)
//   Escape    -> button 8 (quit)
//   the window's close request -> a press of button 8
//
// A key press becomes a button-down event of joystick 0, a release a
// button-up event. Every other event, real joystick events included, is
// left unchanged.
#ifndef TOVO_DESKTOP_PAD_H
#define TOVO_DESKTOP_PAD_H

#include <SDL/SDL.h>  // Required for: SDL_Event

// Rewrites event in place when it stands for a pad button.
void translate_desktop_event(SDL_Event& event);

#endif
