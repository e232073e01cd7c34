// The desktop pad: on a machine without the device's button pad, the
// keyboard, the window and a gamepad stand in for it. This is the one file
// that knows about them; the rest of the game sees the pad's button events
// only.
//
//   the keys of desktop_keys (below) -> the first button of their role
//   the window's close request -> a press of the first quit button
//   hat 0 (a gamepad's D-pad) up or down      -> the first bat-up or bat-down button
//   axis 1 (its left stick) up or down beyond a quarter of its travel
//                                             -> the first bat-up or bat-down button
//
// The buttons are the lowest-numbered of their role in the pad's table
// (PadButtons.h, first_button_of). A key press becomes a button-down event
// of joystick 0, a release a button-up event. The hat and the stick each
// point one direction at a time: turning one to a direction presses its
// button, leaving a direction releases it, and turning straight from up to
// down releases the bat-up button, then presses the bat-down one. Their left and
// right, every other hat and axis, and every other event, real joystick
// buttons included, are left unchanged (the game ignores all but the
// buttons). The device's pad sends no hat or axis events.
#ifndef TOVO_DESKTOP_PAD_H
#define TOVO_DESKTOP_PAD_H

#include <SDL/SDL.h>  // Required for: SDL_Event, Uint8, Sint16

#include <array>
#include <cstddef>

#include "PadButtons.h"  // Required for: ButtonRole

namespace tovo {

// A key of the keyboard that stands for a pad button, with its name as the
// usage and the documents give it.
struct DesktopKey {
    SDLKey key;
    ButtonRole role;
    const char* name;
};

// Every key that does something: it presses the first button of its role.
inline constexpr DesktopKey desktop_keys[] = {
    {SDLK_UP, ButtonRole::bat_up, "Up arrow"},
    {SDLK_DOWN, ButtonRole::bat_down, "Down arrow"},
    {SDLK_ESCAPE, ButtonRole::quit, "Escape"},
};

// The name of the key of a role; "" for a role without one.
constexpr const char* key_name_of(ButtonRole role)
{
    for (const DesktopKey& desktop_key : desktop_keys) {
        if (desktop_key.role == role) {
            return desktop_key.name;
        }
    }
    return "";
}

// Rewrites event in place when it is a key or the window's close request that
// stands for a pad button.
void translate_desktop_event(SDL_Event& event);

// The event that the pad queues for a button of joystick 0: type is
// SDL_JOYBUTTONDOWN for a press, SDL_JOYBUTTONUP for a release.
SDL_Event pad_button_event(Uint8 type, Uint8 button);

// The pad events that one event stands for, in order: none, one, or two when
// a hat or a stick turns straight from up to down or back (a controller's
// event may turn its D-pad and its stick at once: four at most).
class PadEvents {
public:
    void add(const SDL_Event& event);
    std::size_t size() const { return count; }
    const SDL_Event& operator[](std::size_t index) const { return events[index]; }
    const SDL_Event* begin() const { return events.data(); }
    const SDL_Event* end() const { return events.data() + count; }

private:
    std::array<SDL_Event, 4> events = {};
    std::size_t count = 0;
};

// The stick's dead zone: axis 1 points up or down only beyond a quarter of its
// travel, at a value below -8192 (up) or above 8192 (down).
inline constexpr Sint16 stick_dead_zone = 8192;

// The direction an axis value points: negative is up, beyond the dead zone only.
ButtonRole direction_of_stick(Sint16 value);

// Turns direction to new_direction: the release of the old direction's
// button, then the press of the new one's, each only where there is such a
// direction; nothing when the direction stays.
PadEvents turn_direction(ButtonRole& direction, ButtonRole new_direction);

// The desktop pad of a run. It remembers the direction that the gamepad's hat
// and stick point, so as to turn each change into the pad's releases and presses.
class DesktopPad {
public:
    // The pad events that event stands for: keys, the close request, hat 0
    // and axis 1 translated; every other event unchanged.
    PadEvents translate(const SDL_Event& event);

private:
    ButtonRole hat_direction = ButtonRole::none;    // hat 0: bat_up, bat_down or none
    ButtonRole stick_direction = ButtonRole::none;  // axis 1: the same
};

}  // namespace tovo

#endif
