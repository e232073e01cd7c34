// The keyboard and the window standing in for the pad.
#include <gtest/gtest.h>

#include "DesktopPad.h"

namespace {

SDL_Event key_event(Uint8 type, SDLKey key)
{
    SDL_Event event = {};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    return event;
}

TEST(DesktopPadTest, ArrowsAndEscapeBecomeButtonsOfJoystickZero)
{
    const struct {
        Uint8 key_type;
        SDLKey key;
        Uint8 button_type;
        Uint8 button;
    } cases[] = {
        {SDL_KEYDOWN, SDLK_UP, SDL_JOYBUTTONDOWN, 0},   {SDL_KEYUP, SDLK_UP, SDL_JOYBUTTONUP, 0},
        {SDL_KEYDOWN, SDLK_DOWN, SDL_JOYBUTTONDOWN, 4}, {SDL_KEYUP, SDLK_DOWN, SDL_JOYBUTTONUP, 4},
        {SDL_KEYDOWN, SDLK_ESCAPE, SDL_JOYBUTTONDOWN, 8},
        {SDL_KEYUP, SDLK_ESCAPE, SDL_JOYBUTTONUP, 8},
    };
    for (const auto& c : cases) {
        SDL_Event event = key_event(c.key_type, c.key);
        tovo::translate_desktop_event(event);
        EXPECT_EQ(event.type, c.button_type) << c.key;
        EXPECT_EQ(event.jbutton.button, c.button) << c.key;
        EXPECT_EQ(event.jbutton.which, 0);
        EXPECT_EQ(event.jbutton.state, c.button_type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED);
    }
}

TEST(DesktopPadTest, TheCloseRequestPressesTheQuitButton)
{
    SDL_Event event = {};
    event.type = SDL_QUIT;
    tovo::translate_desktop_event(event);
    EXPECT_EQ(event.type, SDL_JOYBUTTONDOWN);
    EXPECT_EQ(event.jbutton.button, 8);
}

TEST(DesktopPadTest, OtherKeysAndRealJoystickEventsPassUnchanged)
{
    SDL_Event other = key_event(SDL_KEYDOWN, SDLK_SPACE);
    tovo::translate_desktop_event(other);
    EXPECT_EQ(other.type, SDL_KEYDOWN);
    EXPECT_EQ(other.key.keysym.sym, SDLK_SPACE);

    SDL_Event pad = {};
    pad.jbutton.type = SDL_JOYBUTTONUP;
    pad.jbutton.which = 0;
    pad.jbutton.button = 14;
    tovo::translate_desktop_event(pad);
    EXPECT_EQ(pad.type, SDL_JOYBUTTONUP);
    EXPECT_EQ(pad.jbutton.button, 14);
}

}  // namespace
