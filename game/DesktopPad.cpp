#include "DesktopPad.h"

namespace {

const Uint8 no_button = 0xFF;

Uint8 button_of_key(SDLKey key)
{
    switch (key) {
    case SDLK_UP:
        return 0;
    case SDLK_DOWN:
        return 4;
    case SDLK_ESCAPE:
        return 8;
    default:
        return no_button;
    }
}

SDL_Event button_event(Uint8 type, Uint8 button)
{
    SDL_Event event = {};
    event.jbutton.type = type;
    event.jbutton.which = 0;
    event.jbutton.button = button;
    event.jbutton.state = type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

}  // namespace

void translate_desktop_event(SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const Uint8 button = button_of_key(event.key.keysym.sym);
        if (button != no_button) {
            const Uint8 type = event.type == SDL_KEYDOWN ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
            event = button_event(type, button);
        }
        break;
    }
    case SDL_QUIT:
        event = button_event(SDL_JOYBUTTONDOWN, 8);
        break;
    default:
        break;
    }
}
