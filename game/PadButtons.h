// The pad's buttons: which button does what.
//
// The device's pad is SDL joystick 0, with 18 buttons numbered 0 to 17. The
// game uses the buttons of the table below; every other button, 16 and 17
// included, does nothing. The input code asks the table what a pressed button
// does (role_of); the desktop pad asks it which button to press for a key
// (first_button_of), so the two cannot disagree.
#ifndef TOVO_PAD_BUTTONS_H
#define TOVO_PAD_BUTTONS_H

#include <SDL/SDL.h>  // Required for: Uint8

namespace tovo {

// What a pad button does.
enum class ButtonRole { bat_up, bat_down, quit, none };

struct PadButton {
    Uint8 number;
    ButtonRole role;
};

// Every button that does something, by number.
inline constexpr PadButton pad_buttons[] = {
    {0, ButtonRole::bat_up},    {4, ButtonRole::bat_down},  {8, ButtonRole::quit},
    {10, ButtonRole::bat_up},   {11, ButtonRole::bat_down}, {14, ButtonRole::bat_up},
    {15, ButtonRole::bat_down},
};

// No button of the pad: what first_button_of answers for ButtonRole::none.
inline constexpr Uint8 no_pad_button = 0xFF;

// What a button does; ButtonRole::none for a button outside the table.
constexpr ButtonRole role_of(Uint8 button)
{
    for (const PadButton& pad_button : pad_buttons) {
        if (pad_button.number == button) {
            return pad_button.role;
        }
    }
    return ButtonRole::none;
}

// The lowest-numbered button that plays a role (0 up, 4 down, 8 quit).
constexpr Uint8 first_button_of(ButtonRole role)
{
    for (const PadButton& pad_button : pad_buttons) {
        if (pad_button.role == role) {
            return pad_button.number;
        }
    }
    return no_pad_button;
}

}  // namespace tovo

#endif
