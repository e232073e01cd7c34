#include "DesktopPad.h"

#include "PadButtons.h"  // Required for: ButtonRole, first_button_of

namespace tovo {

namespace {

ButtonRole role_of_key(SDLKey key)
{
    switch (key) {
    case SDLK_UP:
        return ButtonRole::bat_up;
    case SDLK_DOWN:
        return ButtonRole::bat_down;
    case SDLK_ESCAPE:
        return ButtonRole::quit;
    default:
        return ButtonRole::none;
    }
}

}  // namespace

void translate_desktop_event(SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const ButtonRole role = role_of_key(event.key.keysym.sym);
        if (role != ButtonRole::none) {
            const Uint8 type = event.type == SDL_KEYDOWN ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
            event = pad_button_event(type, first_button_of(role));
        }
        break;
    }
    case SDL_QUIT:
        event = pad_button_event(SDL_JOYBUTTONDOWN, first_button_of(ButtonRole::quit));
        break;
    default:
        break;
    }
}

SDL_Event pad_button_event(Uint8 type, Uint8 button)
{
    SDL_Event event = {};
    event.jbutton.type = type;
    event.jbutton.which = 0;
    event.jbutton.button = button;
    event.jbutton.state = type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

}  // namespace tovo
