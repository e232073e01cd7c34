// The desktop pad: keys, the window's close request and a gamepad's hat and
// stick turned into the pad's button events.
#include "DesktopPad.h"

#include "PadButtons.h"  // Required for: ButtonRole, first_button_of

namespace tovo {

namespace {

// The gamepad's D-pad and the up-down axis of its left stick.
const Uint8 steering_hat = 0;
const Uint8 steering_axis = 1;

ButtonRole role_of_key(SDLKey key)
{
    for (const DesktopKey& desktop_key : desktop_keys) {
        if (desktop_key.key == key) {
            return desktop_key.role;
        }
    }
    return ButtonRole::none;
}

// The direction a hat position points: up or down, diagonals included; none when
// centred, left or right.
ButtonRole direction_of_hat(Uint8 position)
{
    const bool up = (position & SDL_HAT_UP) != 0;
    const bool down = (position & SDL_HAT_DOWN) != 0;
    if (up == down) {
        return ButtonRole::none;
    }
    return up ? ButtonRole::bat_up : ButtonRole::bat_down;
}

}  // namespace

ButtonRole direction_of_stick(Sint16 value)
{
    if (value < -stick_dead_zone) {
        return ButtonRole::bat_up;
    }
    if (value > stick_dead_zone) {
        return ButtonRole::bat_down;
    }
    return ButtonRole::none;
}

PadEvents turn_direction(ButtonRole& direction, ButtonRole new_direction)
{
    PadEvents events;
    if (new_direction == direction) {
        return events;
    }
    if (direction != ButtonRole::none) {
        events.add(pad_button_event(SDL_JOYBUTTONUP, first_button_of(direction)));
    }
    if (new_direction != ButtonRole::none) {
        events.add(pad_button_event(SDL_JOYBUTTONDOWN, first_button_of(new_direction)));
    }
    direction = new_direction;
    return events;
}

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

void PadEvents::add(const SDL_Event& event)
{
    if (count < events.size()) {
        events[count] = event;
        ++count;
    }
}

// Only joystick 0 is opened, so every joystick event comes from it; which is
// not compared, as sdl12-compat passes SDL 2's instance number there, which
// need not be 0.
PadEvents DesktopPad::translate(const SDL_Event& event)
{
    if (event.type == SDL_JOYHATMOTION && event.jhat.hat == steering_hat) {
        return turn_direction(hat_direction, direction_of_hat(event.jhat.value));
    }
    if (event.type == SDL_JOYAXISMOTION && event.jaxis.axis == steering_axis) {
        return turn_direction(stick_direction, direction_of_stick(event.jaxis.value));
    }
    SDL_Event translated = event;
    translate_desktop_event(translated);
    PadEvents events;
    events.add(translated);
    return events;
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
