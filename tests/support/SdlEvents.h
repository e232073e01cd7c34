// SDL events as the desktop and a gamepad send them, for tests to queue or
// to translate: a key, the window's close request, a hat and an axis.
#ifndef TOVO_TEST_SDL_EVENTS_H
#define TOVO_TEST_SDL_EVENTS_H

#include <SDL/SDL.h>  // Required for: SDL_Event, SDLKey

namespace fixtures {

// A key of the keyboard: type is SDL_KEYDOWN or SDL_KEYUP.
inline SDL_Event key_event(Uint8 type, SDLKey key)
{
    SDL_Event event = {};
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    return event;
}

// The window's close request.
inline SDL_Event quit_event()
{
    SDL_Event event = {};
    event.type = SDL_QUIT;
    return event;
}

// Hat `hat` of joystick 0 (a gamepad's D-pad) at a position, SDL_HAT_UP and so on.
inline SDL_Event hat_event(Uint8 position, Uint8 hat = 0)
{
    SDL_Event event = {};
    event.jhat.type = SDL_JOYHATMOTION;
    event.jhat.which = 0;
    event.jhat.hat = hat;
    event.jhat.value = position;
    return event;
}

// Axis `axis` of joystick 0 at a value; axis 1 is a gamepad's left stick, up
// and down.
inline SDL_Event axis_event(Sint16 value, Uint8 axis = 1)
{
    SDL_Event event = {};
    event.jaxis.type = SDL_JOYAXISMOTION;
    event.jaxis.which = 0;
    event.jaxis.axis = axis;
    event.jaxis.value = value;
    return event;
}

}  // namespace fixtures

#endif
