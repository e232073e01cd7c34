#include "Input.h"

#include "DesktopPad.h"  // Required for: translate_desktop_event
#include "PadButtons.h"  // Required for: ButtonRole, role_of

namespace tovo {

namespace {

// The latest press decides the bat's way.
void press_button(Game& game, ButtonRole role)
{
    switch (role) {
    case ButtonRole::bat_up:
        game.player_direction = -1;
        break;
    case ButtonRole::bat_down:
        game.player_direction = +1;
        break;
    case ButtonRole::quit:
        game.quit = true;
        break;
    case ButtonRole::none:
        break;
    }
}

// A release stops the bat only while it goes that button's way.
void release_button(Game& game, ButtonRole role)
{
    const bool stops = (role == ButtonRole::bat_up && game.player_direction < 0) ||
                       (role == ButtonRole::bat_down && game.player_direction > 0);
    if (stops) {
        game.player_direction = 0;
    }
}

}  // namespace

void take_input(Game& game)
{
    SDL_Event event;
    if (SDL_PollEvent(&event) == 0) {
        return;
    }
    translate_desktop_event(event);
    apply_pad_event(game, event);
}

void apply_pad_event(Game& game, const SDL_Event& event)
{
    if (event.type == SDL_JOYBUTTONDOWN) {
        press_button(game, role_of(event.jbutton.button));
    } else if (event.type == SDL_JOYBUTTONUP) {
        release_button(game, role_of(event.jbutton.button));
    }
}

}  // namespace tovo
