// The controller pad: on a handheld of today, joystick 0 read through the
// device's own description of its pad, an SDL game controller mapping (the
// text of SDL_GAMECONTROLLERCONFIG, one mapping a line), instead of through
// the device's fixed button numbers.
//
//   dpup, dpdown (a button, a hat direction or a half axis) -> button 0 or 4
//   lefty (the left stick's axis, ~ inverting it), beyond a quarter of its
//   travel                                                  -> button 0 or 4
//   back and start held together (Select + Start)           -> button 8
//
// Each D-pad direction is a button of the pad: pressing it presses that
// way's button, letting go releases it, so that the latest press decides as
// on the device. The stick points one way at a time, as the desktop pad's
// does (DesktopPad.h): pushing it presses its button, leaving the way
// releases it. Every other joystick event is dropped, so that no
// raw button number reaches the rules: on today's pads those numbers sit on
// other buttons (the D-pad of one pad is buttons 8 to 11). Keys and the
// window's close request are translated as the desktop pad does.
//
// Usage:
//   ControllerPad pad(find_controller_mapping(getenv("SDL_GAMECONTROLLERCONFIG"),
//                                             SDL_JoystickName(0)));
//   for (const SDL_Event& pad_event : pad.translate(event)) { ... }
#ifndef TOVO_CONTROLLER_PAD_H
#define TOVO_CONTROLLER_PAD_H

#include <SDL/SDL.h>  // Required for: SDL_Event, Uint8, Sint16

#include <string>

#include "DesktopPad.h"  // Required for: PadEvents
#include "PadButtons.h"  // Required for: ButtonRole

namespace tovo {

// One input of a joystick as a mapping names it: "b6" a button, "h0.1" a
// hat's direction, "a1" a whole axis, "-a1" or "+a1" one half of it, a
// trailing "~" inverting an axis.
struct ControllerInput {
    enum class Kind { none, button, hat, axis };
    Kind kind = Kind::none;
    Uint8 index = 0;     // the button's, the hat's or the axis's number
    Uint8 hat_mask = 0;  // SDL_HAT_UP and so on, for a hat
    int half = 0;        // -1 or +1 for one half of an axis, 0 for the whole
    bool inverted = false;
};

// What the game reads of a mapping.
struct ControllerMapping {
    bool found = false;  // false: no line of the text was for this joystick
    std::string name;    // the mapping's name of the pad
    ControllerInput dpad_up;
    ControllerInput dpad_down;
    ControllerInput stick_y;  // lefty
    ControllerInput select;   // back
    ControllerInput start;
};

// The input that a mapping's binding text ("b6", "h0.4", "-a7", "a1~")
// names; Kind::none for anything else.
ControllerInput parse_controller_input(const std::string& binding);

// The mapping of one line (GUID,name,key:binding,...); found is false for a
// line that is no mapping (a comment, a blank line, fewer than two commas).
ControllerMapping parse_controller_mapping(const std::string& line);

// The mapping for joystick_name in text: the line of that name (one for
// Linux, or for no platform); failing that, the one mapping line when there
// is only one. When none fits, found is false and the mapping is the desktop
// pad's steering: hat 0 for the D-pad and axis 1 for the stick, no quit.
ControllerMapping find_controller_mapping(const char* text, const char* joystick_name);

// The controller pad of a run, which remembers where the D-pad and the stick
// point and which of Select and Start are held.
class ControllerPad {
public:
    ControllerPad() = default;
    explicit ControllerPad(const ControllerMapping& mapping)
        : mapping(mapping)
    {
    }

    // The pad events that event stands for.
    PadEvents translate(const SDL_Event& event);

private:
    ControllerMapping mapping;
    bool dpad_up_held = false;
    bool dpad_down_held = false;
    bool select_held = false;
    bool start_held = false;
    ButtonRole stick_direction = ButtonRole::none;
};

}  // namespace tovo

#endif
