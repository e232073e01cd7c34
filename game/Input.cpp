// Input: the pad's presses and releases acted on, one polled event a frame.
#include "Input.h"

#include "PadButtons.h"  // Required for: ButtonRole, role_of
#include "Signals.h"     // Required for: take_stop_signal

namespace tovo {

namespace {

// The latest press decides the bat's direction.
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

// A release stops the bat only while it goes that button's direction.
void release_button(Game& game, ButtonRole role)
{
    const bool stops = (role == ButtonRole::bat_up && game.player_direction < 0) ||
                       (role == ButtonRole::bat_down && game.player_direction > 0);
    if (stops) {
        game.player_direction = 0;
    }
}

}  // namespace

// The one event of the frame may stand for two pad events (the hat or the
// stick turned straight from up to down): both are applied in this frame, in
// their order. Pushing the second back into SDL's queue instead would put it
// behind events that came later, and a full queue would lose it.
void take_input(Game& game, Platform& platform)
{
    if (take_stop_signal(platform.stop_signals)) {
        press_button(game, ButtonRole::quit);
    }
    SDL_Event event;
    if (SDL_PollEvent(&event) == 0) {
        return;
    }
    const PadEvents pad_events = platform.handheld_port ? platform.controller_pad.translate(event)
                                                        : platform.desktop_pad.translate(event);
    for (const SDL_Event& pad_event : pad_events) {
        apply_pad_event(game, pad_event);
    }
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
